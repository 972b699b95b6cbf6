// An arena frame, headless: both robots fighting the player, a rocket always in flight and 20 loose
// crates. Prints the mean and the heaviest frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "arena/Health.h"
#include "arena/Rocket.h"
#include "arena/RocketLauncher.h"
#include "arena/WeaponManager.h"
#include "content/art/Models.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/ArenaScene.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "support/TempDir.h"

namespace {

using namespace sp;

// Every benchmark iteration sets up a fresh headless game, arms the player and steps it frame by
// frame at a fixed 1/60 s. Only the engine's frame call is clocked, and the figures come from that
// clock rather than from the library's own timing, which also covers set-up and warm-up. The
// counters are written after the last iteration, so they describe that run alone.
constexpr int kCrates = 20;
constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 900;

bool rocketFlying(Engine& e) {
    for (Rocket* r : e.findObjectsOfType<Rocket>())
        if (r->Activate && !r->burst()) return true;
    return false;
}

void BM_ArenaFrame(benchmark::State& state) {
    setLogEcho(false);
    double meanMs = 0.0, heaviestMs = 0.0;
    int rockets = 0;
    for (auto _ : state) {
        const sp::test::TempDir dir;  // outlives the engine and its last flush
        Engine engine;
        Options o;
        o.headless = true;
        o.scene = ids::kArenaScene;
        o.prefsPath = dir.file("prefs.sqlite");
        if (!setUpGame(engine, o, nullptr)) {
            state.SkipWithError("game set-up failed");
            return;
        }
        // Both robots fight, and every crate is a loose body.
        for (const char* r : {"robot1", "robot2"})
            if (SceneObject* o2 = engine.findAny(r)) o2->setActive(true);
        int crates = 0;
        for (SceneObject* c : engine.findAllWithTag("CanBeRigidbody")) {
            c->addComponent<Rigidbody>().mass = 20.f;
            ++crates;
        }
        for (int i = 0; crates < kCrates; ++i, ++crates) {
            SceneObject& c = placeProp(engine, "BenchCrate" + std::to_string(i), crateModel(),
                                       vec3(-10.f + 2.2f * static_cast<float>(i), 0.f, -6.f), 10.f * i);
            c.setTag("CanBeRigidbody");
            c.addComponent<Rigidbody>().mass = 20.f;
        }
        WeaponManager* m = engine.findObjectOfType<WeaponManager>();
        if (m) {
            m->current_Weapon = 3;
            m->Switch();
        }
        Health* h = engine.findObjectOfType<Health>();
        const double dt = 1.0 / 60.0;
        double total = 0.0, worst = 0.0;
        rockets = 0;
        for (int f = 0; f < kWarmFrames + kMeasuredFrames; ++f) {
            if (h) h->player_health = 100.f;  // the player stands and takes it
            if (RocketLauncher* l = engine.findObjectOfType<RocketLauncher>(); l && !rocketFlying(engine)) {
                l->curAmmo = std::max(l->curAmmo, 2);
                if (l->mounted()) {
                    l->Shot();
                    ++rockets;
                }
            }
            const auto f0 = std::chrono::steady_clock::now();
            engine.runFrame(dt);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            if (f >= kWarmFrames) {
                total += ms;
                worst = std::max(worst, ms);
            }
        }
        meanMs = total / kMeasuredFrames;
        heaviestMs = worst;
        engine.clear();
        takeLogLines();
    }
    state.counters["mean_frame_ms"] = meanMs;
    state.counters["heaviest_frame_ms"] = heaviestMs;
    state.counters["rockets"] = rockets;
    std::printf(
        "arena frame (2 robots, rocket in flight, %d loose crates): mean %.3f ms, heaviest %.3f ms over %d "
        "frames, %d rockets\n",
        kCrates, meanMs, heaviestMs, kMeasuredFrames, rockets);
}
BENCHMARK(BM_ArenaFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
