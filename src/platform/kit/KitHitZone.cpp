/*
 * Passes a weapon's hit to the enemy health on this object or a parent, then decides whether it
 * was a head-shot kill. The kill test reads the hit points left after TakeHit, so the damage has
 * to go in first.
 */
#include "platform/kit/KitHitZone.h"

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitEnemyHealth.h"

namespace sp {

KitEnemyHealth* KitHitZone::health() const { return object().getComponentInParent<KitEnemyHealth>(); }

void KitHitZone::Hit(const KitHit& hit) {
    KitEnemyHealth* h = health();
    if (!h) {
        engine().reportOnce(concat("hitzone:", object().name()),
                            concat("hit zone '", object().name(), "' belongs to no enemy health; hit ignored"));
        return;
    }
    if (h->dead()) return;
    // Scales a copy: 25 damage with a multiplier of 2 goes on as 50.
    KitHit scaled = hit;
    scaled.damage = hit.damage * damageMultiplier;
    h->TakeHit(scaled);

    if (!hit.fromPlayer || hit.explosion || !headShotSound || h->hitPoints > 0.f) return;
    const Transform* shooter = hit.shooter.get();
    if (!shooter || glm::length(shooter->position() - transform().position()) >= kHeadShotRange) return;
    if (auto* source = object().getComponentInParent<AudioSource>()) source->playOneShot(headShotSound);
    if (Component* gm = kitGameManager(engine())) gm->callMethod("ShowHeadShotEffect");
}

}  // namespace sp
