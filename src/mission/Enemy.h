// The wave spawner: creates a level's enemies wave by wave on free spawn points, one per frame,
// counts the kills reported back with its spawn number, and brings on the boss on robot levels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class KitPatrolRoute;
class StaticReset;
class SceneObject;
class Transform;

class Enemy : public Component {
public:
    enum class EnemyLevels : int32_t { Easy = 0, Medium = 1, Hard = 2, Boss = 3 };

    Enemy();

    /// The spawner of the loaded scene (cached while alive), or nullptr.
    static Enemy* Instance();
    /// Fired by the wave routine with the coming wave's number (1 for the first); one handler at a time.
    static std::function<void(int)> gameStartAction;

    /// Spawn points; shuffled in place at start and before every further wave.
    std::vector<Ref<Transform>> positions;
    Ref<KitPatrolRoute> patrolRoute{"patrolRoute"};
    bool spawnBoss = false;

private:
    int currentLevel = 0;
    std::array<int, 20> enemyperlevel{};
    std::array<int, 20> enemiesperWave{};
    std::array<int, 20> wavesPerlevel{};

public:
    vec4 gizmoColor{1.f, 0.f, 0.f, 1.f};
    Template EasyEnemy;
    Template MediumEnemy;
    Template HardEnemy;
    Template BossEnemy;

private:
    Ref<Transform> curpos;
    std::map<EnemyLevels, const Template*> Enemies;
    std::vector<Ref<Transform>> occupiedPostions;
    Ref<SceneObject> enemy;

public:
    /// Kills that complete the mission.
    int totalEnemy = 10;

private:
    int numEnemy = 0;
    int diedEnemies = 0;
    int SpawnID = 0;
    bool waveSpawn = true;

public:
    /// Creation is allowed (set by the wave banner when it has gone).
    bool Spawn = true;
    int totalWaves = 0;

private:
    int numWaves = 0;

public:
    int enemyperWave = 0;

    /// A kill report: counted only when sID is this spawner's spawn number.
    void killEnemy(int sID);
    void enableSpawner(int sID);
    void disableSpawner(int sID);
    void enableTrigger();
    void StartAction();
    int TotalEnemies() const { return totalEnemy; }
    int TotalDied() const { return diedEnemies; }

    // Read-outs for tests and the drive protocol.
    int liveEnemies() const { return numEnemy; }
    int wavesDone() const { return numWaves; }
    int spawnNumber() const { return SpawnID; }
    bool creatingWave() const { return waveSpawn; }
    SceneObject* lastEnemy() const { return enemy.get(); }
    /// The level needs no boss, or its boss has fallen. Soldiers who replace others killed while
    /// their wave still filled can bring the kills to the target before the boss comes.
    bool bossDown() const;
    /// Cube of 0.5 units at the spawner, in gizmoColor: the marker a scene editor draws.
    static constexpr float kGizmoSize = 0.5f;

    void start() override;
    /// Once per frame: creates one enemy while the wave fills, ends waves, brings on the boss.
    void update() override;

private:
    Routine waveRoutine();
    void createEnemy();
    void createBoss();
    Transform* freeSpawnPoint();
    void shuffle();
    SceneObject* spawnFrom(EnemyLevels tier, const vec3& at);
    void reportOnce(bool& flag, const std::string& message);

    static Ref<Enemy> _instance;
    static StaticReset reset_;
    Ref<Transform> playerObj;
    int overflowPicks_ = 0;
    Ref<SceneObject> boss_;
    bool bossCreated_ = false;
    bool bossUnavailable_ = false;  // its template is empty: the level is played without it
    bool warnedNoPoints_ = false;
    bool warnedOverflow_ = false;
    bool warnedTemplate_[4] = {false, false, false, false};
    bool warnedNoManager_ = false;
};

}  // namespace sp
