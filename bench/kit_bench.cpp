// One mission frame in the kit test map: the player and six enemies fighting over physics, the nav
// crowd and the kit's AI, headless.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/scenes/KitTestMap.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTypes.h"
#include "support/TempDir.h"

namespace {

using namespace sp;

// States: 0 everyone at their posts, 1 everyone alerted by a shot and fighting.
void BM_KitMissionFrame(benchmark::State& state) {
    setLogEcho(false);
    const sp::test::TempDir dir;  // outlives the engine and its last flush
    Engine engine;
    Options o;
    o.headless = true;
    o.prefsPath = dir.file("prefs.sqlite");
    if (!setUpGame(engine, o, nullptr)) {
        state.SkipWithError("game set-up failed");
        return;
    }
    registerKitTestScene(engine);
    engine.loadSceneNow(ids::kKitTestScene);
    // Two more than the map places, at the far side of the yard.
    engine.instantiate(enemyTemplate(0), vec3(-20.f, 0.f, 4.f), fromEuler(vec3(0.f, 90.f, 0.f)));
    engine.instantiate(enemyTemplate(2), vec3(22.f, 0.f, -2.f), fromEuler(vec3(0.f, 270.f, 0.f)));
    KitPlayer* player = engine.findObjectOfType<KitPlayer>();
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    player->godMode = true;
    const bool fighting = state.range(0) == 1;
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 120; ++i) engine.runFrame(dt);
    if (fighting)
        for (int i = 0; i < 180; ++i) {
            KitNoiseBoard::emit(engine, KitNoise{player->transform().position(), 80.f, true});
            engine.runFrame(dt);
        }
    for (auto _ : state) {
        if (fighting) KitNoiseBoard::emit(engine, KitNoise{player->transform().position(), 80.f, true});
        engine.runFrame(dt);
    }
    int attacking = 0, shots = 0;
    for (KitEnemyAI* ai : engine.findObjectsOfType<KitEnemyAI>())
        attacking += ai->state() == KitEnemyAI::State::Attack || ai->state() == KitEnemyAI::State::Chase;
    for (KitEnemyAttack* a : engine.findObjectsOfType<KitEnemyAttack>()) shots += a->shotsFired;
    state.counters["enemies"] = double(engine.findObjectsOfType<KitEnemyAI>().size());
    state.counters["engaged"] = attacking;
    state.counters["shots"] = shots;
    state.counters["objects"] = double(engine.objects().size());
    engine.clear();
    takeLogLines();
}
BENCHMARK(BM_KitMissionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
