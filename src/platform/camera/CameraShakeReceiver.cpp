/*
 * Layers a noise shake and a recoil kick over the camera's local pose. induceStress() and kick()
 * only add to two decaying amounts; lateUpdate() turns these into an offset and saves the pose
 * from before and after writing it. removeOffsets() uses that pair to restore the base in
 * update(), on disable and before a new offset, so that offsets do not pile up.
 */
#include "platform/camera/CameraShakeReceiver.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace sp {

CameraShakeReceiver::CameraShakeReceiver() {
    exposeMethod("InduceStress", [this](const MessageArg& a) { induceStress(messageFloat(a)); });
    exposeMethod("Kick", [this](const MessageArg& a) { kick(messageFloat(a)); });
}

void CameraShakeReceiver::induceStress(float amount) {
    if (!std::isfinite(amount) || amount < 0.f) {
        logWarning("CameraShakeReceiver: stress ", amount, " ignored; it must be 0 or more");
        return;
    }
    stress_ = std::min(1.f, stress_ + amount);
}

void CameraShakeReceiver::kick(float degrees) {
    if (!std::isfinite(degrees)) return;
    kick_ = std::clamp(kick_ + degrees, -30.f, 30.f);
}

void CameraShakeReceiver::removeOffsets() {
    if (!applied_) return;
    applied_ = false;
    Transform& t = transform();
    // Only undo what is still ours: a pose written since then is the new base.
    if (t.localPosition() == writtenPos_) t.setLocalPosition(basePos_);
    if (t.localRotation() == writtenRot_) t.setLocalRotation(baseRot_);
}

void CameraShakeReceiver::update() { removeOffsets(); }

void CameraShakeReceiver::onDisable() { removeOffsets(); }

void CameraShakeReceiver::lateUpdate() {
    removeOffsets();
    const float dt = engine().time().deltaTime;
    stress_ = std::max(0.f, stress_ - decay * dt);
    // Exponential decay does not depend on the frame rate: with kickRecovery 12 and a 1/60 s
    // frame, about 82% of the kick is left. The cut to 0 below lets the early return be reached.
    kick_ *= std::exp(-kickRecovery * dt);
    if (std::fabs(kick_) < 1e-3f) kick_ = 0.f;
    time_ += dt;
    if (stress_ <= 0.f && kick_ == 0.f) return;

    // Half stress gives a quarter of the shake: 0.5 becomes 0.25, at most 1.25 degrees with
    // maxAngle 5.
    const float shake = stress_ * stress_;
    const float t = time_ * frequency;
    // Separate rows of the noise for each channel, so they do not move together.
    auto channel = [t](float row) { return perlinNoise(t, row) * 2.f - 1.f; };
    const vec3 angles(-kick_ + maxAngle * shake * channel(1.7f), maxAngle * shake * channel(11.3f),
                      0.5f * maxAngle * shake * channel(23.9f));
    const vec3 offset = maxOffset * shake * vec3(channel(37.1f), channel(49.7f), 0.f);

    Transform& tr = transform();
    basePos_ = tr.localPosition();
    baseRot_ = tr.localRotation();
    tr.setLocalPosition(basePos_ + baseRot_ * offset);
    tr.setLocalRotation(baseRot_ * fromEuler(angles));
    // Read back from the transform because removeOffsets() compares for exact equality.
    writtenPos_ = tr.localPosition();
    writtenRot_ = tr.localRotation();
    applied_ = true;
}

}  // namespace sp
