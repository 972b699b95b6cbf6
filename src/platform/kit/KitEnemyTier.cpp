/*
 * Holds the balance table of the enemy tiers and copies one row onto an enemy's components.
 * Components the enemy lacks are skipped, and settings outside the row keep their values.
 */
#include "platform/kit/KitEnemyTier.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp {

KitEnemyTier kitEnemyTier(int tier) {
    // Rows are filled by position, so the columns must stay in the field order of KitEnemyTier.
    static const KitEnemyTier tiers[3] = {
        // hp, dmg, near, far, interval, walk, run, sight, attack, reaction
        {60.f, 5.f, 0.45f, 0.05f, 1.3f, 1.5f, 3.2f, 22.f, 14.f, 0.9f},
        {100.f, 8.f, 0.60f, 0.12f, 0.95f, 1.7f, 3.8f, 28.f, 18.f, 0.6f},
        {160.f, 12.f, 0.75f, 0.25f, 0.65f, 1.9f, 4.4f, 34.f, 22.f, 0.4f},
    };
    if (tier < 0 || tier > 2) {
        logWarning("enemy tier ", tier, " does not exist (0 to 2); using ", std::clamp(tier, 0, 2));
        tier = std::clamp(tier, 0, 2);
    }
    return tiers[tier];
}

void applyKitEnemyTier(SceneObject& enemy, const KitEnemyTier& t) {
    // Current points are set along with the maximum, so applying a tier to a wounded enemy heals
    // it.
    if (auto* h = enemy.getComponent<KitEnemyHealth>()) h->hitPoints = h->maxHitPoints = t.hitPoints;
    if (auto* a = enemy.getComponent<KitEnemyAttack>()) {
        a->damage = t.damage;
        a->accuracyNear = t.accuracyNear;
        a->accuracyFar = t.accuracyFar;
        a->fireInterval = t.fireInterval;
        // The rifle's range is only ever raised: with a sight of 34 m, a range of 20 becomes 34
        // and one of 40 stays.
        a->range = std::max(a->range, t.sightRange);
    }
    if (auto* ai = enemy.getComponent<KitEnemyAI>()) {
        ai->walkSpeed = t.walkSpeed;
        ai->runSpeed = t.runSpeed;
        ai->sightRange = t.sightRange;
        ai->attackRange = t.attackRange;
        ai->reactionTime = t.reactionTime;
    }
    if (auto* agent = enemy.getComponent<NavMeshAgent>()) agent->speed = t.walkSpeed;
}

}  // namespace sp
