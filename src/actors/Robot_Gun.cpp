/*
 * Fires ray shots from the muzzle when the walker allows it, the rate timer has run out and the
 * player can still be hit. Each frame update advances the timers, sets the lights and then either
 * fires or turns the flashes off. fire resets both timers, which starts the wait for the next shot
 * and the light period.
 */
#include "actors/Robot_Gun.h"

#include "actors/Robot_Move.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitPlayer.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

void Robot_Gun::update() {
    const float dt = engine().time().deltaTime;
    // The timer must get past RateOfSpeed, since mayFire tests for strictly greater, and then it
    // stops growing. At 0.5 with frames of 0.25 s it reads 0.25, 0.5, 0.75 and the third frame may
    // fire.
    if (_rateofSpeed <= RateOfSpeed) _rateofSpeed += dt;

    // timeout starts at 0.2, so the lights are dark before the first shot. A shot resets it after
    // this step, so they light on the next frame; with frames of 0.04 s they stay on for three.
    const bool lightsOn = timeout < 0.1f;
    if (lightsOn) timeout += dt;
    for (auto& l : _Light)
        if (SceneLight* light = l.get()) light->range = lightsOn ? kFlashRange : 0.f;

    if (mayFire())
        fire();
    else
        setFlashes(false);
}

bool Robot_Gun::mayFire() const {
    const Robot_Move& walker = robot_move.require();
    if (!walker.CanShoot || !(_rateofSpeed > RateOfSpeed)) return false;
    SceneObject* player = walker._player.get();
    if (!player) return false;
    if (const KitPlayer* kit = player->getComponent<KitPlayer>()) return !kit->dead;
    return answersBullets(*player);
}

void Robot_Gun::fire() {
    Engine& e = engine();
    const float x = e.random().range(-Accuracy, Accuracy);
    const float y = e.random().range(-Accuracy, Accuracy);
    const Transform& muzzle = spawn.require();
    // The spread is added in the muzzle's own axes before rotating. An Accuracy of 0.01 strays up
    // to about 1 metre per axis at 100 metres.
    const vec3 dir = muzzle.rotation() * (kForward + vec3(x, y, 0.f));

    timeout = 0.f;
    setFlashes(true);
    _rateofSpeed = 0.f;
    ++shots_;

    PhysicsSystem* physics = PhysicsSystem::of(e);
    if (!physics) {
        e.reportOnce("robotgun:physics", "Robot_Gun: no physics in this scene; shots hit nothing");
        Hit.reset();
        return;
    }
    // The spread changes the vector's length, so it is normalised for the ray.
    Hit = physics->raycast(muzzle.position(), glm::normalize(dir), kRange, kDefaultRaycastMask);
    if (!Hit || !Hit->object) return;
    // A kit player takes this gun's damage; other objects get only the message, which carries no
    // amount.
    if (KitPlayer* player = Hit->object->getComponent<KitPlayer>())
        player->ApplyDamage(static_cast<float>(damage), nullptr, false);
    else if (answersBullets(*Hit->object))
        Hit->object->sendMessage("BulletHit");
}

bool Robot_Gun::answersBullets(const SceneObject& o) {
    for (auto& c : o.components())
        if (c->alive() && c->hasMethod("BulletHit")) return true;
    return false;
}

void Robot_Gun::setFlashes(bool on) {
    for (auto& f : _MuzzleFlash) {
        Transform* t = f.get();
        // Unset entries and objects without a ParticleSystem are skipped.
        ParticleSystem* p = t ? t->object().getComponent<ParticleSystem>() : nullptr;
        if (p) p->setEmitting(on);
    }
}

}  // namespace sp
