#include "platform/kit/KitPlayerMotor.h"

#include <cmath>

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitPlayer.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {
namespace {
constexpr float kTwoPi = 6.2831853f;
}

CharacterController* KitPlayerMotor::controller() {
    CharacterController* cc = object().getComponent<CharacterController>();
    if (!cc)
        engine().reportOnce(concat("kitmotor:", object().name()), concat("KitPlayerMotor on '", object().name(),
                                                                         "' has no CharacterController; it cannot move"));
    return cc;
}

bool KitPlayerMotor::grounded() const {
    const CharacterController* cc = object().getComponent<CharacterController>();
    return cc && cc->isGrounded();
}

void KitPlayerMotor::update() {
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    if (!(dt > 0.f)) return;
    CharacterController* cc = controller();
    if (!cc) return;
    const KitPlayer* player = object().getComponent<KitPlayer>();
    const bool alive = !player || !player->dead;

    velocity_ = vec3(0.f);
    if (alive) {
        const Input& in = e.input();
        vec3 fwd = transform().forward();
        fwd.y = 0.f;
        // Flattening shortens the vector when the view tilts, so it is normalized again to keep
        // walking speed independent of pitch. Looking straight up or down leaves almost no length,
        // and normalizing that could give NaN.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
        const vec3 right(fwd.z, 0.f, -fwd.x);
        vec3 wish = right * in.getAxis("Horizontal") + fwd * in.getAxis("Vertical");
        // Both axes at 1 give a length of 1.41, which would make diagonals faster; shorter stick
        // pushes keep their slower speed.
        if (glm::length(wish) > 1.f) wish = glm::normalize(wish);
        if (std::isfinite(wish.x) && std::isfinite(wish.z)) velocity_ = wish * walkSpeed;
        if (in.getButtonDown("Jump")) cc->jump(jumpSpeed);
    }
    cc->walk(velocity_, dt);

    // Head bob and steps follow the distance walked on the ground.
    const float speed = glm::length(velocity_);
    const bool onGround = cc->isGrounded();
    const float target = onGround && walkSpeed > 0.f ? std::min(1.f, speed / walkSpeed) : 0.f;
    // At 4 per second, the bob takes a quarter of a second to fade fully in or out.
    bobWeight_ = moveTowards(bobWeight_, target, dt * 4.f);
    if (onGround && speed > 0.1f && strideLength > 0.f) {
        // One strideLength walked adds half a turn, the same gap nextStep_ uses, so each stride
        // gives one footstep.
        phase_ += speed * dt / strideLength * kTwoPi * 0.5f;
        if (phase_ >= nextStep_) {
            nextStep_ = phase_ + kTwoPi * 0.5f;
            if (footstepClip)
                if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(footstepClip, 0.5f);
        }
        if (phase_ > 1000.f) {
            // Keeps the float small enough for fine steps. nextStep_ must move along, or footsteps
            // would stay silent until the phase climbed back past 1000.
            phase_ = std::fmod(phase_, kTwoPi);
            nextStep_ = phase_ + kTwoPi * 0.5f;
        }
    }
}

}  // namespace sp
