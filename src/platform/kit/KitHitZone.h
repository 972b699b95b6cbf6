// A part of an enemy that weapons hit (head, body): it scales the damage, hands the hit to the
// enemy's health and reports head-shot kills.
#pragma once

#include <string>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/kit/KitTypes.h"

namespace sp {

class KitEnemyHealth;

class KitHitZone : public Component {
public:
    /// "head" or "body": how tools name this zone.
    std::string zone = "body";
    /// Multiplies the damage of every hit on this zone.
    float damageMultiplier = 1.f;
    /// Only a zone with a head-shot sound can make head shots.
    ClipPtr headShotSound;
    /// A head shot needs the shooter closer than this many metres to the zone.
    static constexpr float kHeadShotRange = 15.f;

    /// One hit of a weapon on this zone; the player's bullets and bursts call it on the collider's
    /// object they struck (or the nearest parent with a zone).
    void Hit(const KitHit& hit);

    /// The health this zone belongs to (on this object or a parent); nullptr when there is none.
    KitEnemyHealth* health() const;
};

}  // namespace sp
