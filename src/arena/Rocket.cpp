/*
 * Flies an activated rocket by moving its transform directly and finds impacts with raycasts. Each
 * update keeps the trails on, advances two timers, moves and turns the rocket, then looks for a
 * hit. A hit, the end of the lifetime or an outside call to the exposed method all lead to Dead,
 * and dead_ then stops both it and update.
 */
#include "arena/Rocket.h"

#include "arena/ArenaShot.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

Rocket::Rocket() {
    exposeMethod("Dead", [this] { Dead(); });
}

void Rocket::setEmitting(SceneObject* o, bool on) {
    ParticleSystem* p = o ? o->getComponent<ParticleSystem>() : nullptr;
    // Acts only on a change, so update can ask for emission on every frame.
    if (p && p->isEmitting() != on) p->setEmitting(on);
}

void Rocket::start() {
    setEmitting(Smoke.get(), false);
    setEmitting(Fire.get(), false);
}

void Rocket::update() {
    if (!Activate || dead_) return;
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    setEmitting(Smoke.get(), true);
    setEmitting(Fire.get(), true);
    timeout += dt;
    lifetimeout += dt;
    // _scatter starts at 0, so the rocket flies straight for the first two seconds, then holds
    // each drawn rate for about two more.
    if (timeout > 2.f) {
        _scatter = e.random().range(-Scatter, Scatter);
        timeout = 0.f;
    }
    Transform& t = transform();
    const vec3 from = t.position();
    t.setPosition(from + t.forward() * (Speed * dt));
    const float turn = static_cast<float>(_scatter) * dt;
    // Multiplying on the right turns the rocket about its own axes: a rate of 10 with dt 0.02
    // gives 0.2 degrees about each.
    t.setRotation(t.rotation() * glm::angleAxis(turn * kDeg2Rad, kRight));
    t.setRotation(t.rotation() * glm::angleAxis(turn * kDeg2Rad, kUp));

    if (PhysicsSystem* physics = PhysicsSystem::of(e)) {
        // The look-ahead starts where the rocket was this frame, so a fast rocket cannot step
        // through a thin wall between two frames.
        const vec3 travelled = t.position() - from;
        const float moved = glm::length(travelled);
        // Steps up to 0.7 m are left to the ray below. The test also keeps the division by moved
        // away from zero.
        if (moved > kLookAhead * 0.5f) {
            if (auto hit = physics->raycast(from, travelled / moved, moved, arena::shotMask())) {
                // Backed off by the look-ahead because Dead adds it again, which puts the
                // explosions at the hit point.
                t.setPosition(hit->point - t.forward() * kLookAhead);
                Dead();
                return;
            }
        }
        if (physics->raycast(t.position(), t.forward(), kLookAhead, arena::shotMask())) {
            Dead();
            return;
        }
    }
    if (lifetimeout > kLifetime) Dead();
}

void Rocket::Dead() {
    if (dead_) return;
    dead_ = true;
    Engine& e = engine();
    Transform& t = transform();
    const vec3 at = t.position() + t.forward() * kLookAhead;
    if (physicExplosion) e.instantiate(physicExplosion, at, t.rotation());
    if (graphicExplosion) e.instantiate(graphicExplosion, at, t.rotation());
    if (SceneObject* smoke = Smoke.get()) {
        setEmitting(smoke, false);
        // Detached first, so the smoke can outlive the rocket destroyed below.
        smoke->transform().setParent(nullptr, true);
        e.destroy(*smoke, kSmokeSeconds);
    }
    e.destroy(object());
}

}  // namespace sp
