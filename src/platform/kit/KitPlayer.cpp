#include "platform/kit/KitPlayer.h"

#include <cmath>

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitCameraRig.h"

namespace sp {
namespace {
constexpr const char* kGameManager = "GameManager";

Component* byTypeName(const SceneObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->alive() && c->typeName() == type) return c.get();
    return nullptr;
}
}  // namespace

Component* kitFirstGameManager(Engine& engine) {
    if (SceneObject* em = engine.find("EnemyManager"))
        if (Component* c = byTypeName(*em, kGameManager)) return c;
    for (SceneObject* o : engine.objects())
        if (o->activeInHierarchy())
            if (Component* c = byTypeName(*o, kGameManager)) return c;
    return nullptr;
}

void KitPlayer::ApplyDamage(float amount, Transform* attacker, bool melee) {
    if (godMode) return;
    receiveDamage(amount, attacker, melee);
}

void KitPlayer::receiveDamage(float amount, Transform* attacker, bool melee) {
    (void)melee;
    if (dead) return;
    if (!std::isfinite(amount) || amount < 0.f) {
        logWarning("KitPlayer: damage of ", amount, " ignored; it must be a number of 0 or more");
        return;
    }
    lastAttacker_ = attacker;
    hitPoints -= amount;
    if (amount > 0.f)
        if (KitCameraRig* rig = object().getComponentInChildren<KitCameraRig>())
            rig->object().sendMessage("InduceStress", std::min(0.6f, amount * 0.1f * shakePerTenDamage));
    if (hitPoints <= 0.f) {
        die();
        return;
    }
    // The offer follows the hit that brought the player low, so it is up before the next one,
    // which could kill.
    if (!offerMade() && hitPoints < kOfferBelow) offerRewardedVideo();
}

void KitPlayer::offerRewardedVideo() {
    Component* gm = kitFirstGameManager(engine());
    if (!gm) {
        engine().reportOnce("kitplayer:offer", "KitPlayer: no GameManager in this scene; no rewarded offer made");
        return;
    }
    Ref<Component> target(gm);
    // Filling the event is what makes offerMade() true. The return above leaves it empty, so a
    // later hit in the range tries again. The Ref is looked up at call time because the event can
    // outlive the component.
    rewardedVideoEvent = [target] {
        if (Component* c = target.get(); c && !c->callMethod("ShowRewardedDialog"))
            logWarning("KitPlayer: the GameManager has no ShowRewardedDialog");
    };
    rewardedVideoEvent();
}

void KitPlayer::die() {
    hitPoints = 0.f;
    dead = true;
    if (KitCameraRig* rig = object().getComponentInChildren<KitCameraRig>()) rig->playerDied();
    if (KitArmory* armory = object().getComponentInChildren<KitArmory>()) armory->object().setActive(false);
    if (failureRaised_) return;
    failureRaised_ = true;
    if (Component* gm = kitFirstGameManager(engine()))
        gm->startRoutine(std::string("Failed_Dialog"));
    else
        engine().reportOnce("kitplayer:failed",
                            "KitPlayer: no GameManager in this scene; the mission-failed dialog is not started");
}

void KitPlayer::Heal(float amount, bool quiet) {
    if (dead) return;
    if (!std::isfinite(amount) || amount < 0.f) {
        logWarning("KitPlayer: heal of ", amount, " ignored; it must be a number of 0 or more");
        return;
    }
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
    if (!quiet && healClip)
        if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(healClip);
}

}  // namespace sp
