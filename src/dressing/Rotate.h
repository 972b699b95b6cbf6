// Spins its object by a fixed turn every frame (per frame, not per second).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class Rotate : public Component {
public:
    /// Euler angles in degrees turned per frame at speed 1, about the object's own axes.
    vec3 rotationaxis{0.f};
    /// Factor on rotationaxis.
    float speed = 0.f;

    void update() override;
};

}  // namespace sp
