// Stand-ins for the game components the enemy half of the kit calls by name, and a fixture with the
// servers an enemy needs and a player to look at.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/kit/KitDamageIndicator.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTypes.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {

/// Everything the stand-ins are told, in order ("ShowCoinsEffect 9", "killEnemy 42", ...).
using CallLog = std::vector<std::string>;

/// The mission controller as the kit sees it: found by its type name on "EnemyManager".
struct GameManager : Component {
    CallLog* log = nullptr;
    GameManager() {
        exposeMethod("ShowCoinsEffect", [this](const MessageArg& a) {
            log->push_back("ShowCoinsEffect " + std::to_string(messageInt(a, -1)));
        });
        exposeMethod("ShowHeadShotEffect", [this] { log->push_back("ShowHeadShotEffect"); });
    }
};

/// The wave spawner: told of kills by number.
struct SpawnerStandIn : Component {
    CallLog* log = nullptr;
    std::string name;
    SpawnerStandIn() {
        exposeMethod("killEnemy", [this](const MessageArg& a) {
            log->push_back(name + ".killEnemy " + std::to_string(messageInt(a, -1)));
        });
    }
};

/// The game's damage marker: counts markers and remembers who they came from.
struct IndicatorStandIn : KitDamageIndicator {
    int shown = 0;
    Transform* lastSender = nullptr;
    void ShowDamageEffect(Transform& sender) override {
        ++shown;
        lastSender = &sender;
    }
};

class KitEnemyFixture : public EngineFixture {
protected:
    KitEnemyFixture()
        : physics(engine.addSystem<PhysicsSystem>(engine)),
          nav(engine.addSystem<NavSystem>(engine)),
          audio(engine.addSystem<AudioSystem>(engine, false)) {
        engine.addSystem<AnimationSystem>();
    }

    /// "EnemyManager" with its GameManager writing to calls.
    GameManager& addGameManager() {
        auto& gm = engine.createObject("EnemyManager").addComponent<GameManager>();
        gm.log = &calls;
        return gm;
    }
    SpawnerStandIn& addSpawner(const std::string& name) {
        auto& s = engine.createObject(name).addComponent<SpawnerStandIn>();
        s.log = &calls;
        s.name = name;
        return s;
    }

    SceneObject& box(const std::string& name, const vec3& pos, const vec3& size) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }

    /// The player's body as the kit builds it: tagged, on the player layer, a capsule of 1.8 m
    /// whose centre is its position.
    KitPlayer& addPlayer(const vec3& feet) {
        auto& p = engine.createObject("Player");
        p.setTag("Player");
        p.setLayer(kLayerPlayer);
        p.transform().setPosition(feet + vec3(0.f, 0.9f, 0.f));
        p.addComponent<CapsuleCollider>(0.4f, 1.8f);
        return p.addComponent<KitPlayer>();
    }

    /// An enemy with a head zone (x3, with a head-shot sound) and a body zone on the enemy layer.
    KitEnemyHealth& addEnemy(const vec3& feet, float hitPoints) {
        auto& root = engine.createObject("Soldier");
        root.transform().setPosition(feet);
        auto& health = root.addComponent<KitEnemyHealth>();
        health.hitPoints = health.maxHitPoints = hitPoints;
        auto& body = engine.createObject("Body", &root.transform());
        body.setLayer(kLayerEnemy);
        body.transform().setLocalPosition(vec3(0.f, 0.9f, 0.f));
        body.addComponent<CapsuleCollider>(0.3f, 1.5f);
        body.addComponent<KitHitZone>().zone = "body";
        auto& head = engine.createObject("Head", &body.transform());
        head.setLayer(kLayerEnemy);
        head.transform().setLocalPosition(vec3(0.f, 0.85f, 0.f));
        head.addComponent<SphereCollider>(0.15f);
        auto& zone = head.addComponent<KitHitZone>();
        zone.zone = "head";
        zone.damageMultiplier = 3.f;
        zone.headShotSound = makeClip("headshot", std::vector<float>(4410, 0.5f));
        return health;
    }

    static KitHitZone& zoneOf(KitEnemyHealth& enemy, const std::string& name) {
        for (KitHitZone* z : enemy.object().getComponentsInChildren<KitHitZone>())
            if (z->zone == name) return *z;
        throw std::runtime_error("no zone " + name);
    }

    /// A hit of the player's weapon fired from `from`.
    static KitHit playerHit(float damage, Transform* from) {
        KitHit h;
        h.damage = damage;
        h.shooter = from;
        h.fromPlayer = true;
        return h;
    }

    PhysicsSystem& physics;
    NavSystem& nav;
    AudioSystem& audio;
    CallLog calls;
};

}  // namespace sp::test
