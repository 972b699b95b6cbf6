// How the three enemy tiers (0 easy, 1 medium, 2 hard) differ in toughness, aim, damage and pace.
#pragma once

namespace sp {

class SceneObject;

struct KitEnemyTier {
    float hitPoints;
    float damage;        ///< per hit on the player
    float accuracyNear;  ///< hit chance at point-blank range
    float accuracyFar;   ///< hit chance at the rifle's range
    float fireInterval;  ///< seconds between shots
    float walkSpeed;     ///< metres per second
    float runSpeed;
    float sightRange;    ///< metres
    float attackRange;   ///< metres
    float reactionTime;  ///< seconds from noticing to the first shot
};

/// The settings of tier 0, 1 or 2; other tiers log a warning and use the nearest.
KitEnemyTier kitEnemyTier(int tier);
/// Writes the tier's settings into the enemy's health, AI, attack and agent (those it has).
void applyKitEnemyTier(SceneObject& enemy, const KitEnemyTier& tier);

}  // namespace sp
