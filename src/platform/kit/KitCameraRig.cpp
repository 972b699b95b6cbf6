/*
 * Writes the camera's local position each frame, from one of two sources. In life it is eye height
 * plus a bob read from the player's motor. After playerDied() it is an eased blend from the pose
 * caught at that moment to the fallen one, and nothing here leads back.
 */
#include "platform/kit/KitCameraRig.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitPlayerMotor.h"

namespace sp {

// Looks in order at the set reference, the nearest ancestor with a KitPlayer, then the "Player"
// tag.
SceneObject* KitCameraRig::player() const {
    if (SceneObject* p = player_.get()) return p;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<KitPlayer>()) return &t->object();
    return engine().findWithTag("Player");
}

void KitCameraRig::awake() {
    if (!player_)
        if (SceneObject* p = player()) player_ = p;
}

void KitCameraRig::playerDied() {
    // A second call would restart the fall from a half-fallen pose.
    if (died_) return;
    died_ = true;
    fall_ = 0.f;
    deathStartPos_ = transform().localPosition();
    // Kept with its sign flipped; update() negates it again, ending at x = -10 degrees.
    deathPitch_ = -deltaAngle(0.f, transform().localEulerAngles().x);
    // The look belongs to whoever turns the view; all of them stop now.
    for (auto& c : object().components())
        if (c->alive() && c.get() != this && (c->typeName() == "LookSensitivity" || dynamic_cast<KitLookInput*>(c.get())))
            c->setEnabled(false);
    if (SceneObject* body = player())
        for (auto& c : body->components())
            if (c->alive() && c->typeName() == "LookSensitivity") c->setEnabled(false);
}

void KitCameraRig::update() {
    Transform& t = transform();
    if (died_) {
        fall_ = std::min(fallTime, fall_ + engine().time().deltaTime);
        const float k = fallTime > 0.f ? fall_ / fallTime : 1.f;
        // Slow at both ends: k = 0.25 gives about 0.16, k = 0.5 gives 0.5.
        const float ease = k * k * (3.f - 2.f * k);
        t.setLocalPosition(glm::mix(deathStartPos_, vec3(0.f, deadHeight, 0.f), ease));
        t.setLocalEulerAngles(vec3(-glm::mix(deathPitch_, 10.f, ease), 0.f, deadRoll * ease));
        return;
    }
    vec3 p(0.f, eyeHeight, 0.f);
    if (SceneObject* body = player())
        if (KitPlayerMotor* motor = body->getComponent<KitPlayerMotor>()) {
            const float phase = motor->bobPhase();
            const float w = motor->bobWeight();
            // One phase turn sways sideways once and bobs vertically twice.
            p += vec3(std::cos(phase) * bobAmount * 0.5f * w, std::sin(phase * 2.f) * bobAmount * w, 0.f);
        }
    t.setLocalPosition(p);
}

}  // namespace sp
