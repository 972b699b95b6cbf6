// An enemy's hit points, its death, and the reports a death makes: coins to the mission controller
// and the kill to the spawner that created it.
#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/kit/KitTarget.h"
#include "platform/kit/KitTypes.h"

namespace sp {

class KitEnemyHealth : public KitTarget {
public:
    KitEnemyHealth();

    float hitPoints = 100.f;
    float maxHitPoints = 100.f;
    /// Hits taken while alive, the killing one included.
    int totalhits = 0;
    /// The spawn number the spawner sent ("setName"); returned with the kill report.
    int enemyID = 0;
    /// The spawner that created this enemy ("Set_enemyRef"); empty for enemies placed in a scene.
    Ref<Component> _enemy_Instance;
    /// Seconds of game time between death and removal of the enemy's object.
    float removeDelay = 4.f;

    bool dead() const { return dead_; }
    /// Takes one hit (damage already scaled by the zone). Ignored once dead, and for damage that is
    /// negative or not a number (logged).
    void TakeHit(const KitHit& hit);

    /// Who hit this enemy last and when (seconds of game time); the AI turns towards it.
    Ref<Transform> lastShooter;
    double lastHitTime = -1.0;

    /// Coins a kill pays for the hits it took: 9 for one, 6 for two or three, 3 for more.
    static int coinsForHits(int hits);

    bool targetAlive() const override { return !dead_; }
    float targetHealth() const override { return hitPoints; }
    vec3 targetPosition() const override;
    bool targetHit(const std::string& zone, const KitHit& hit) override;

private:
    void die();
    Routine fall();
    bool dead_ = false;
};

/// The mission controller ("GameManager" on the object "EnemyManager"), or nullptr when the scene has none.
Component* kitGameManager(Engine& engine);

}  // namespace sp
