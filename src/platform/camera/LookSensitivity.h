// Mouse look: turns the view by the "Mouse X" and "Mouse Y" axes (mouse motion, and whatever the
// touch look pad feeds into them). Disabling it freezes the view (pause menus, death).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class Transform;

/// Which look axes this component turns.
enum class LookAxes { Both, Horizontal, Vertical };

class LookSensitivity : public Component {
public:
    LookSensitivity();

    LookAxes axes = LookAxes::Both;
    /// Degrees of turn per unit of the "Mouse X" axis (a unit is ten pixels of mouse motion).
    float sensitivityX = 2.f;
    /// Degrees of pitch per unit of the "Mouse Y" axis.
    float sensitivityY = 2.f;
    /// Pitch limits in degrees, positive up.
    float minimumPitch = -80.f;
    float maximumPitch = 80.f;
    /// Multiplies both sensitivities; an aimed weapon lowers it (exposed as "ScaleSensitivity").
    float sensitivityScale = 1.f;
    /// The horizontal turn goes to this transform (the player's body) instead of this object's own.
    Ref<Transform> yawTarget;

    /// Degrees, positive up.
    float pitch() const { return pitch_; }
    void setPitch(float degrees);

    void awake() override;
    /// Look-axis units per second that a right stick held fully over gives at pad speed 1.
    static constexpr float kPadUnitsPerSecond = 60.f;

    /// Reads the axes of this frame and the pad's right stick; nothing turns while the time scale
    /// is 0. The player's invert option flips the pitch.
    void update() override;

private:
    void applyOwnRotation();
    float pitch_ = 0.f;
    float yaw_ = 0.f;  // own yaw, degrees, when no yaw target takes it
};

}  // namespace sp
