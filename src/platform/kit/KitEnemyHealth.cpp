/*
 * Takes hits until the points run out, then reports the death outward exactly once. TakeHit keeps
 * the tally, pays coins through the game manager, tells the spawner, and hands over to die for the
 * fall and the delayed removal. The spawner makes itself known beforehand by the messages setName
 * and Set_enemyRef, so that the kill report can carry its number back.
 */
#include "platform/kit/KitEnemyHealth.h"

#include <cmath>

#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitHitZone.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

Component* kitGameManager(Engine& engine) {
    SceneObject* manager = engine.find("EnemyManager");
    if (!manager) return nullptr;
    // Matched by type name and later called by method name, so this code needs no declaration of
    // the class.
    for (const auto& c : manager->components())
        if (c->alive() && c->typeName() == "GameManager") return c.get();
    return nullptr;
}

KitEnemyHealth::KitEnemyHealth() {
    exposeMethod("setName", [this](const MessageArg& a) {
        // Despite its name the message carries a number; anything else leaves enemyID as it was.
        if (!std::holds_alternative<int>(a) && !std::holds_alternative<float>(a)) {
            logWarning("enemy '", object().name(), "': setName wants a number");
            return;
        }
        enemyID = messageInt(a);
    });
    exposeMethod("Set_enemyRef", [this](const MessageArg& a) {
        if (auto r = std::get_if<Ref<Component>>(&a)) {
            _enemy_Instance = *r;
            return;
        }
        logWarning("enemy '", object().name(), "': Set_enemyRef wants a component");
    });
}

int KitEnemyHealth::coinsForHits(int hits) { return hits <= 1 ? 9 : hits <= 3 ? 6 : 3; }

vec3 KitEnemyHealth::targetPosition() const { return transform().position(); }

bool KitEnemyHealth::targetHit(const std::string& zone, const KitHit& hit) {
    // The first zone with this name takes the hit. False means that no zone matched, not that the
    // hit did no harm.
    for (KitHitZone* z : object().getComponentsInChildren<KitHitZone>(true))
        if (z->zone == zone) {
            z->Hit(hit);
            return true;
        }
    return false;
}

void KitEnemyHealth::TakeHit(const KitHit& hit) {
    if (dead_) return;
    // A NaN would turn hitPoints into NaN, fail the test for points left and kill the enemy at
    // once; negative damage would heal it.
    if (!std::isfinite(hit.damage) || hit.damage < 0.f) {
        logWarning("enemy '", object().name(), "': hit with unusable damage ", hit.damage, " ignored");
        return;
    }
    ++totalhits;
    hitPoints -= hit.damage;
    lastShooter = hit.shooter;
    lastHitTime = engine().time().time;
    if (hitPoints > 0.f) return;
    // Set before the calls out, so a further hit arriving during them returns at the top and the
    // death is not reported twice.
    dead_ = true;
    if (Component* gm = kitGameManager(engine())) gm->callMethod("ShowCoinsEffect", coinsForHits(totalhits));
    if (Component* spawner = _enemy_Instance.get())
        if (!spawner->callMethod("killEnemy", enemyID))
            logWarning("enemy '", object().name(), "': its spawner ", spawner->typeName(), " has no killEnemy");
    die();
}

void KitEnemyHealth::die() {
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    auto* anim = object().getComponent<Animation>();
    if (anim && anim->player.hasClip("die"))
        anim->crossFade("die", 0.1f, PlayMode::StopAll);
    else
        startRoutine(fall());
    engine().destroy(object(), removeDelay);
}

// Without a death clip the body tips over backwards about its feet.
Routine KitEnemyHealth::fall() {
    const quat from = transform().rotation();
    const quat to = glm::angleAxis(-90.f * kDeg2Rad, transform().right()) * from;
    constexpr float kSeconds = 0.6f;
    for (float t = 0.f; t < kSeconds;) {
        co_await wait::frame();
        t += engine().time().deltaTime;
        const float k = clamp01(t / kSeconds);
        // Squaring k starts the fall slowly and speeds it up: at 0.3 s k is 0.5, and the body has
        // tipped 22.5 of its 90 degrees.
        transform().setRotation(glm::slerp(from, to, k * k));
    }
}

}  // namespace sp
