#include "mission/Enemy.h"

#include <algorithm>
#include <utility>

#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/GameManager.h"
#include "platform/camera/CameraShakeReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticState.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitPatrolRoute.h"

namespace sp {

std::function<void(int)> Enemy::gameStartAction;
Ref<Enemy> Enemy::_instance;

StaticReset Enemy::reset_{[] {
    gameStartAction = nullptr;
    _instance = nullptr;
}};

namespace {

constexpr float kBossMinDistance = 25.f;  // metres from the player
constexpr float kBossShake = 0.6f;

const char* tierName(Enemy::EnemyLevels t) {
    switch (t) {
        case Enemy::EnemyLevels::Easy: return "EasyEnemy";
        case Enemy::EnemyLevels::Medium: return "MediumEnemy";
        case Enemy::EnemyLevels::Hard: return "HardEnemy";
        case Enemy::EnemyLevels::Boss: return "BossEnemy";
    }
    return "?";
}

// Gives nullptr both when nothing is tagged MainCamera and when that object lacks a T, so callers
// need a single test.
template <class T>
T* mainCameraComponent(Engine& e) {
    SceneObject* cam = e.findWithTag("MainCamera");
    return cam ? cam->getComponent<T>() : nullptr;
}
}  // namespace

Enemy::Enemy() {
    // The -1 matches no spawner: SpawnID is 0 until start and 1 to 499 after it.
    exposeMethod("killEnemy", [this](const MessageArg& a) { killEnemy(messageInt(a, -1)); });
    exposeMethod("enableSpawner", [this](const MessageArg& a) { enableSpawner(messageInt(a, -1)); });
    exposeMethod("disableSpawner", [this](const MessageArg& a) { disableSpawner(messageInt(a, -1)); });
    exposeMethod("enableTrigger", [this] { enableTrigger(); });
    exposeMethod("StartAction", [this] { StartAction(); });
}

Enemy* Enemy::Instance() {
    if (Enemy* e = _instance.get()) return e;
    Engine* eng = Engine::current();
    _instance = eng ? eng->findObjectOfType<Enemy>() : nullptr;
    return _instance.get();
}

// The live count ends waves; the total is what GameManager compares with TotalEnemies to find the
// win. The boss is never added to numEnemy, but update has stopped reading that count by the time
// it appears.
void Enemy::killEnemy(int sID) {
    if (sID != SpawnID) return;
    --numEnemy;
    ++diedEnemies;
}

bool Enemy::bossDown() const {
    if (!spawnBoss || bossUnavailable_) return true;
    if (!bossCreated_) return false;
    const SceneObject* b = boss_.get();
    return !b || b->destroyRequested();
}

void Enemy::enableSpawner(int sID) {
    if (sID == SpawnID) Spawn = true;
}

void Enemy::disableSpawner(int sID) {
    if (sID == SpawnID) Spawn = false;
}

void Enemy::enableTrigger() { Spawn = true; }

void Enemy::StartAction() { Spawn = true; }

void Enemy::reportOnce(bool& flag, const std::string& message) {
    if (flag) return;
    flag = true;
    logWarning("Enemy '", object().name(), "': ", message);
}

void Enemy::start() {
    if (auto* rig = mainCameraComponent<KitCameraRig>(engine()))
        if (SceneObject* body = rig->player()) playerObj = &body->transform();
    if (!playerObj) logWarning("Enemy '", object().name(), "': no player on the main camera's KitCameraRig");

    const int n = Constants::missionLevel(engine());
    spawnBoss = engine().prefs().getInt(ids::key(ids::kRoboScenePrefix, n)) != 0;
    enemyperlevel = Constants::kEnemyPerLevel;
    enemiesperWave = Constants::kEnemiesPerWave;
    wavesPerlevel = Constants::kWavesPerLevel;
    occupiedPostions.clear();
    currentLevel = n - 1;
    enemyperWave = enemiesperWave[static_cast<size_t>(currentLevel)];
    totalEnemy = enemyperlevel[static_cast<size_t>(currentLevel)];
    totalWaves = wavesPerlevel[static_cast<size_t>(currentLevel)];
    SpawnID = engine().random().range(1, 500);
    Enemies.clear();
    Enemies.emplace(EnemyLevels::Easy, &EasyEnemy);
    Enemies.emplace(EnemyLevels::Boss, &BossEnemy);
    Enemies.emplace(EnemyLevels::Medium, &MediumEnemy);
    Enemies.emplace(EnemyLevels::Hard, &HardEnemy);
    shuffle();
    startRoutine(waveRoutine());
}

Routine Enemy::waveRoutine() {
    SceneObject* em = engine().find("EnemyManager");
    if (GameManager* gm = em ? em->getComponent<GameManager>() : nullptr)
        gm->ShowEnemyWave();
    else
        reportOnce(warnedNoManager_, "no GameManager on \"EnemyManager\"; the wave banner is not armed");
    co_await wait::seconds(2.0);
    // update raises numWaves before it restarts this routine, so the number is 1 after start and 2
    // after the first wave. The handler is read after the wait, which gives ShowEnemyWave time to
    // arm it, and tested because calling an empty std::function throws.
    if (gameStartAction) gameStartAction(numWaves + 1);
}

void Enemy::update() {
    if (!Spawn || numWaves >= totalWaves) return;
    // The kill that ends the mission can also end the last wave, which still counts.
    if (waveSpawn && !Constants::isgameover) createEnemy();
    // A count of 0 alone does not mean the wave is beaten, since it is also 0 before the first
    // creation; waveSpawn must be off as well.
    if (numEnemy == 0 && !waveSpawn) {
        // Stops update until Spawn is set again, while waveSpawn is already prepared so that
        // filling begins on that very frame.
        Spawn = false;
        waveSpawn = true;
        ++numWaves;
        logInfo(numWaves, "  ", totalWaves);
        if (Constants::isgameover) return;
        if (numWaves < totalWaves) {
            shuffle();
            occupiedPostions.clear();
            overflowPicks_ = 0;
            startRoutine(waveRoutine());
            return;
        }
        // Reached once: numWaves now equals totalWaves, so the first test in update ends later
        // frames.
        if (spawnBoss) createBoss();
    }
    // Ends the filling; with 3 per wave and no kill in between, that is the third creating frame.
    if (numEnemy == enemyperWave) waveSpawn = false;
}

// An unmapped tier and an empty template both give nullptr, with one warning per tier.
// warnedTemplate_ is indexed by the enum value, so a new tier needs another slot.
SceneObject* Enemy::spawnFrom(EnemyLevels tier, const vec3& at) {
    auto it = Enemies.find(tier);
    const Template* t = it == Enemies.end() ? nullptr : it->second;
    if (!t || !*t) {
        reportOnce(warnedTemplate_[static_cast<int>(tier)],
                   concat("the ", tierName(tier), " template is empty; nothing is spawned for it"));
        return nullptr;
    }
    return engine().instantiate(*t, at, quat(1.f, 0.f, 0.f, 0.f));
}

void Enemy::createEnemy() {
    enemy = nullptr;
    static constexpr EnemyLevels kTiers[] = {EnemyLevels::Easy, EnemyLevels::Medium, EnemyLevels::Hard,
                                             EnemyLevels::Boss};
    curpos = freeSpawnPoint();
    const EnemyLevels tier = kTiers[engine().random().range(0, 3)];
    // The patrol draws come before the creation so the sequence of draws stays the same whether a
    // template is filled in or not.
    bool patrols = kTiers[engine().random().range(0, 4)] == EnemyLevels::Medium;
    if (!patrols) patrols = kTiers[engine().random().range(0, 4)] == EnemyLevels::Hard;
    const vec3 at = curpos ? curpos->position() : transform().position();
    SceneObject* created = spawnFrom(tier, at);
    if (!created) return;
    enemy = created;
    if (patrols) {
        if (auto* ai = created->getComponent<KitEnemyAI>()) ai->SetWaypoints(patrolRoute.get());
    }
    if (!created->activeSelf()) created->setActive(true);
    created->sendMessage("setName", SpawnID);
    created->sendMessage("Set_enemyRef", Ref<Component>(this));
    ++numEnemy;
}

Transform* Enemy::freeSpawnPoint() {
    std::vector<Transform*> live;
    for (auto& p : positions)
        if (Transform* t = p.get(); t && std::find(live.begin(), live.end(), t) == live.end()) live.push_back(t);
    if (live.empty()) {
        reportOnce(warnedNoPoints_, "no spawn points; enemies appear at the spawner itself");
        return &transform();
    }
    auto occupied = [this](Transform* t) {
        return std::any_of(occupiedPostions.begin(), occupiedPostions.end(),
                           [t](const Ref<Transform>& o) { return o.get() == t; });
    };
    const bool anyFree = std::any_of(live.begin(), live.end(), [&](Transform* t) { return !occupied(t); });
    if (!anyFree) {
        // More enemies than points in this wave: reuse the points in their shuffled order.
        reportOnce(warnedOverflow_,
                   concat("only ", live.size(), " spawn points for a wave that needs more; points are shared"));
        Transform* t = live[static_cast<size_t>(overflowPicks_++) % live.size()];
        occupiedPostions.emplace_back(t);
        return t;
    }
    const int n = static_cast<int>(positions.size());
    for (;;) {
        Transform* pick = positions[static_cast<size_t>(engine().random().range(0, n))].get();
        // A removed point counts as taken, so the draw goes on to a live one.
        if (pick && !occupied(pick)) {
            occupiedPostions.emplace_back(pick);
            return pick;
        }
    }
}

// Fisher-Yates: place i receives an entry drawn from i to n - 1 and is then settled. Three points
// draw from 0-2, 1-2 and finally 2 alone; an empty list draws nothing.
void Enemy::shuffle() {
    const int n = static_cast<int>(positions.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine().random().range(i, n);
        std::swap(positions[static_cast<size_t>(i)], positions[static_cast<size_t>(j)]);
    }
}

void Enemy::createBoss() {
    enemy = nullptr;
    curpos = nullptr;
    for (auto& p : positions) {
        Transform* t = p.get();
        if (!t) continue;
        if (!playerObj || glm::distance(t->position(), playerObj->position()) >= kBossMinDistance) {
            curpos = t;
            break;
        }
    }
    if (!curpos && !positions.empty()) curpos = positions.back();
    const vec3 at = curpos ? curpos->position() : transform().position();
    SceneObject* boss = spawnFrom(EnemyLevels::Boss, at);
    if (!boss) {
        bossUnavailable_ = true;
        return;
    }
    enemy = boss;
    boss_ = boss;
    bossCreated_ = true;
    if (!boss->activeSelf()) boss->setActive(true);
    boss->sendMessage("setName", SpawnID);
    boss->sendMessage("Set_enemyRef", Ref<Component>(this));
    if (auto* shake = mainCameraComponent<CameraShakeReceiver>(engine())) shake->induceStress(kBossShake);
}

}  // namespace sp
