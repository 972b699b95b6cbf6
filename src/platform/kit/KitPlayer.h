// The first-person player's health: damage from enemies, healing, the low-health rewarded offer
// and the mission-failed hook at death.
#pragma once

#include <functional>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"

namespace sp {

class Transform;

class KitPlayer : public Component {
public:
    /// The offer is made after a hit that leaves the player alive with fewer hit points than this.
    static constexpr float kOfferBelow = 15.f;

    float hitPoints = 100.f;
    float maxHitPoints = 100.f;
    bool dead = false;
    /// Enemy damage does nothing while set (testing and the drive protocol).
    bool godMode = false;
    /// Bound to the mission controller's ShowRewardedDialog the first time the offer is made and
    /// then left bound: the offer comes at most once per mission.
    std::function<void()> rewardedVideoEvent;
    /// Played on healing (unless the heal is quiet).
    ClipPtr healClip;
    /// Stress the view's shake receiver gets per 10 hit points of damage.
    float shakePerTenDamage = 0.12f;

    /// Damage from an enemy (attacker may be null, melee for blows at arm's length). Nothing while
    /// dead or in god mode; negative or non-finite amounts are logged and ignored.
    void ApplyDamage(float amount, Transform* attacker, bool melee);
    /// As ApplyDamage, but god mode does not stop it (the drive protocol's damage command).
    void receiveDamage(float amount, Transform* attacker, bool melee);
    /// Adds hit points up to maxHitPoints; nothing when dead. quiet skips the heal sound.
    void Heal(float amount, bool quiet);

    /// Whether the offer was made in this mission.
    bool offerMade() const { return static_cast<bool>(rewardedVideoEvent); }
    /// Who hit the player last; empty for damage without an attacker.
    Transform* lastAttacker() const { return lastAttacker_.get(); }

private:
    void offerRewardedVideo();
    void die();
    Ref<Transform> lastAttacker_;
    bool failureRaised_ = false;
};

/// The first component named "GameManager" in the scene (the one on "EnemyManager" first), found by
/// name because the kit does not know the game's classes; nullptr when there is none.
Component* kitFirstGameManager(Engine& engine);

}  // namespace sp
