// Turns the boss robot's turret towards the player, a fixed share of the remaining turn per frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class Transform;

class Robot_RotateTop : public Component {
public:
    /// Share of the remaining turn covered per second (times the frame time, at most all of it).
    float RotationSpeedTop = 2.f;

private:
    Ref<Transform> target;

public:
    /// The turret part that turns.
    Ref<Transform> top{"top"};

    /// First frame: the player's transform (tagged "Player").
    void start() override;
    /// Every frame: turns top towards the player, pitch included.
    void update() override;
};

}  // namespace sp
