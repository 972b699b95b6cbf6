/*
 * Throws grenades by instantiating a template ahead of the view and giving its Rigidbody a
 * velocity. update() runs the draw timer, shows or hides the hand model and throws on "Attack"
 * once the weapon is drawn. throwGrenade() checks count, cooldown and pause itself but not
 * ready(), so it also works while another weapon is held.
 */
#include "platform/kit/KitWeaponGrenades.h"

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitGrenade.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

SceneObject* KitWeaponGrenades::throwGrenade() {
    Engine& e = engine();
    const double now = e.time().time;
    // The small slack keeps rounding in the clock from delaying a throw that is due.
    if (count <= 0 || now + 1e-6 < nextThrow_ || e.time().timeScale <= 0.f) return nullptr;
    if (!grenadeTemplate) {
        e.reportOnce("kitgrenades:template", "KitWeaponGrenades: no grenade template; nothing thrown");
        return nullptr;
    }
    Transform* view = armory ? armory->view.get() : nullptr;
    const Transform& from = view ? *view : transform();
    const vec3 fwd = from.forward();
    // Far enough ahead to clear the thrower's own capsule.
    const vec3 at = from.position() + fwd * 0.7f - kUp * 0.15f;
    SceneObject* g = e.instantiate(grenadeTemplate, at, from.rotation());
    if (!g) return nullptr;
    // Count and cooldown are charged only once the object exists, so a failed throw costs nothing.
    --count;
    ++thrown_;
    nextThrow_ = now + cooldown;
    if (KitGrenade* kg = g->getComponent<KitGrenade>()) kg->thrower = armory ? armory->owner.get() : nullptr;
    if (Rigidbody* rb = g->getComponent<Rigidbody>()) {
        // With the defaults, a level view gives 14 m/s forwards and 2.5 m/s up.
        rb->setVelocity(fwd * throwSpeed + kUp * upwardSpeed);
        rb->setAngularVelocity(from.right() * 8.f);
    } else {
        logWarning("KitWeaponGrenades: the grenade template has no Rigidbody; it stays where it was made");
    }
    if (audio && throwClip) audio->playOneShot(throwClip);
    return g;
}

void KitWeaponGrenades::update() {
    Engine& e = engine();
    advanceDraw(e.time().deltaTime);
    if (SceneObject* hand = handModel.get()) hand->setActive(count > 0 && e.time().time + 1e-6 >= nextThrow_);
    if (ready() && e.time().timeScale > 0.f && e.input().getButtonDown("Attack")) throwGrenade();
}

}  // namespace sp
