// rotate: turns its object by dragging with the pointer (mouse or one finger), easing towards the
// target. Its file is not rotate.h: names that differ from Rotate.h only by case clash on the file
// systems of two of the three desktops.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class rotate : public Component {
public:
    /// Degrees per unit of pointer movement, before friction.
    int speed = 0;
    /// Further factor on the pointer movement.
    float friction = 0.f;
    /// Share of the remaining turn covered per second (times the frame time, clamped to 1).
    float lerpSpeed = 0.f;
    /// Target yaw in degrees, about the vertical axis.
    float xDeg = 0.f;
    /// Target pitch in degrees, about the horizontal axis.
    float yDeg = 0.f;

private:
    quat fromRotation{1.f, 0.f, 0.f, 0.f};
    quat toRotation{1.f, 0.f, 0.f, 0.f};

public:
    /// Every frame: the pointer movement while the primary pointer is held, else none.
    void update() override;
    /// Moves the target by the pointer movement and eases the object towards it.
    void RotateTransform(float xNum, float yNum);

    const quat& target() const { return toRotation; }
};

}  // namespace sp
