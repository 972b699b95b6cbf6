// Shake and recoil kick of the view. Offsets go on top of whatever placed the camera this frame:
// they are added in the late step and taken off again in the next frame's step, unless something
// else has written the camera's pose since.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class CameraShakeReceiver : public Component {
public:
    /// Exposes "InduceStress" (float) and "Kick" (float degrees) for senders that only know names.
    CameraShakeReceiver();

    /// Degrees of pitch and yaw at full stress; roll gets half.
    float maxAngle = 5.f;
    /// Metres of offset at full stress.
    float maxOffset = 0.12f;
    /// Noise samples per second of game time: how busy the shake is.
    float frequency = 16.f;
    /// Stress lost per second of game time.
    float decay = 0.9f;
    /// Per second: how fast a recoil kick settles back (exponential).
    float kickRecovery = 12.f;

    /// Adds stress (0..1 overall; the shake grows with its square). Negative or non-finite amounts
    /// are logged and ignored.
    void induceStress(float amount);
    /// Pitches the view up by degrees at once; it settles back over a fraction of a second.
    void kick(float degrees);
    float stress() const { return stress_; }
    /// Current recoil pitch, degrees.
    float kickAngle() const { return kick_; }

    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void removeOffsets();
    float stress_ = 0.f;
    float kick_ = 0.f;
    float time_ = 0.f;
    bool applied_ = false;
    vec3 basePos_{0.f}, writtenPos_{0.f};
    quat baseRot_{1.f, 0.f, 0.f, 0.f}, writtenRot_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace sp
