// A whole level-9 mission, headless, in the kit test yard with the mission controller, spawner and
// countdown added: a bot kills every enemy as it appears, then the boss. Prints simulated seconds
// per real second and the heaviest frame. Then the frame cost with 6, 16, 32 and 64 enemies plus
// the boss standing in the yard.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "Figures.h"
#include "app/Game.h"
#include "content/prefabs/RobotPrefabs.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/scenes/KitTestMap.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTypes.h"
#include "platform/ui/UiBuilders.h"
#include "support/TempDir.h"

namespace {

using namespace sp;

constexpr int kMissionScene = 4;

/// The boss as the spawner sees it: takes its spawn number and spawner, reports its own kill.
struct BenchBoss : Component {
    int id = 0;
    Ref<Component> spawner;
    BenchBoss() {
        exposeMethod("setName", [this](const MessageArg& a) { id = messageInt(a); });
        exposeMethod("Set_enemyRef", [this](const MessageArg& a) {
            if (auto r = std::get_if<Ref<Component>>(&a)) spawner = *r;
        });
    }
};

void buildMissionMap(Engine& e) {
    prefetchMissionSounds();  // as the game's mission maps do
    if (const SceneInfo* yard = e.sceneInfo(kKitTestSceneIndex)) yard->build(e);
    ui::Canvas& canvas = ui::makeCanvas(e, "MissionHud", 5);
    SceneObject& c = canvas.object();
    ui::makeElement(c, "EffectsPanal", ui::Place::fill());
    ui::makeText(c, "TimerText", ui::Place::at(vec2(0.5f, 1.f), vec2(200, 40)), "");
    ui::Text& kills = ui::makeText(c, "text_kill", ui::Place::at(vec2(1.f, 1.f), vec2(200, 40)), "");
    SceneObject& over = ui::makeElement(c, "game_over_dialog", ui::Place::fill()).object();
    for (int i = 0; i < 3; ++i)
        ui::makeElement(ui::makeElement(over, "Row" + std::to_string(i), ui::Place::fill()).object(), "Item",
                        ui::Place::fill());
    over.setActive(false);
    SceneObject& pause = ui::makeElement(c, "game_pause_dialog", ui::Place::fill()).object();
    pause.setActive(false);
    auto& banner = ui::makeElement(c, "waveIndicator", ui::Place::center(vec2(300, 60), vec2(-900.f, 0.f)));
    ui::makeText(banner.object(), "Label", ui::Place::fill(), "");

    SceneObject& sp = e.createObject("Spawner");
    sp.setActive(false);
    Enemy& spawner = sp.addComponent<Enemy>();
    for (int i = 0; i < 8; ++i) {
        SceneObject& p = e.createObject("SpawnPoint" + std::to_string(i));
        p.transform().setPosition(vec3(-21.f + 6.f * static_cast<float>(i), 0.f, 10.f + 2.f * static_cast<float>(i % 3)));
        spawner.positions.emplace_back(&p.transform());
    }
    spawner.EasyEnemy = enemyTemplate(0);
    spawner.MediumEnemy = enemyTemplate(1);
    spawner.HardEnemy = enemyTemplate(2);
    spawner.BossEnemy = Template{"Boss", [](SceneObject& root) { root.addComponent<BenchBoss>(); }};
    spawner.Spawn = false;

    SceneObject& em = e.createObject("EnemyManager");
    em.setActive(false);
    GameManager& gm = em.addComponent<GameManager>();
    gm.text_kill = &kills;
    gm.game_over_dialog = &over;
    gm.game_pause_dialog = &pause;
    gm.waveIndicator = &banner.object();
    gm.effectImage = Template{"Effect", [](SceneObject& root) {
                                  ui::Place::center(vec2(80.f)).applyTo(root.addComponent<ui::RectTransform>());
                                  root.addComponent<ui::Image>();
                              }};
    sp.setActive(true);
    em.setActive(true);
}

void BM_MissionLevel9(benchmark::State& state) {
    setLogEcho(false);
    double simPerReal = 0.0, heaviestMs = 0.0, simulated = 0.0, first = 0.0;
    int frames = 0;
    bool won = true;
    // One run is a few tens of milliseconds, so a busy machine can swing it either way: the
    // figures are the medians over the runs.
    std::vector<double> rates, heaviest;
    for (auto _ : state) {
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
        engine.registerScene({kMissionScene, "MissionBench", buildMissionMap});
        engine.prefs().setInt(Constants::kCurrentLevel, 9);
        engine.prefs().setInt(Constants::key(Constants::kRoboScenePrefix, 9), 1);
        engine.loadSceneNow(kMissionScene);
        if (KitPlayer* p = engine.findObjectOfType<KitPlayer>()) p->godMode = true;
        const double dt = 1.0 / 60.0;
        const auto t0 = std::chrono::steady_clock::now();
        double worst = 0.0;
        frames = 0;
        GameManager* gm = nullptr;
        while (frames < 60 * 400) {
            // The bot: once a wave stands complete every enemy is shot dead (killing them while the
            // wave fills would only make the spawner replace them), and the boss falls when it appears.
            // It looks round a few times a second, not every frame: a scene search per frame
            // would be a cost of the bench, not of the game.
            Enemy* spawner = Enemy::Instance();
            if (frames % 15 == 0) {
                if (spawner && !spawner->creatingWave())
                    for (KitEnemyHealth* h : engine.findObjectsOfType<KitEnemyHealth>())
                        if (!h->dead())
                            h->TakeHit(KitHit{h->hitPoints + 1.f, h->transform().position(), kForward, {}, true, false});
                for (BenchBoss* b : engine.findObjectsOfType<BenchBoss>())
                    if (Component* s = b->spawner.get()) {
                        s->callMethod("killEnemy", b->id);
                        b->spawner = nullptr;
                    }
            }
            const auto f0 = std::chrono::steady_clock::now();
            engine.runFrame(dt);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            // The scene's first frame runs every start step, behind the loading card: counted apart.
            if (frames == 0) first = ms;
            else worst = std::max(worst, ms);
            ++frames;
            if (!gm) gm = GameManager::Instance();
            if (gm && gm->resultShown()) break;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated = engine.time().time;
        rates.push_back(simulated / real);
        heaviest.push_back(worst);
        won = won && gm && gm->resultShown() && engine.prefs().getInt("levels10") == 1;
        engine.clear();
        takeLogLines();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    };
    simPerReal = median(rates);
    heaviestMs = median(heaviest);
    state.counters["sim_s_per_real_s"] = simPerReal;
    state.counters["heaviest_frame_ms"] = heaviestMs;
    state.counters["simulated_s"] = simulated;
    state.counters["frames"] = frames;
    state.counters["won"] = won ? 1 : 0;
    std::printf("level-9 mission: %.1f simulated s in %d frames; over %zu runs %.0f simulated s per real s (%.0f to %.0f), "
                "heaviest frame %.2f ms (%.2f to %.2f)%s\n",
                simulated, frames, rates.size(), simPerReal, *std::min_element(rates.begin(), rates.end()),
                *std::max_element(rates.begin(), rates.end()), heaviestMs,
                *std::min_element(heaviest.begin(), heaviest.end()), *std::max_element(heaviest.begin(), heaviest.end()),
                won ? "" : " (NOT WON)");
    bench::printFigure("level-9 mission, simulated per real second (median of runs)", simPerReal, "x", 0.0, ">= 1000x");
    bench::printFigure("level-9 mission, heaviest frame after the first (median of runs)", heaviestMs, "ms", 0.0, "<= 0.5 ms");
    bench::printFigure("level-9 mission, first frame", first, "ms", 0.0, "-");
}
BENCHMARK(BM_MissionLevel9)->Iterations(7)->Unit(benchmark::kMillisecond);

// Enemies standing in the yard with the player in view, and the boss: the per-frame cost of a crowd.
void BM_EnemySweep(benchmark::State& state) {
    setLogEcho(false);
    const int count = static_cast<int>(state.range(0));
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
    engine.loadSceneNow(kKitTestSceneIndex);
    if (KitPlayer* p = engine.findObjectOfType<KitPlayer>()) p->godMode = true;
    for (int i = 0; i < count; ++i) {
        const float x = -24.f + 3.f * static_cast<float>(i % 16), z = 8.f + 3.f * static_cast<float>(i / 16);
        engine.instantiate(enemyTemplate(i % 3), vec3(x, 0.f, z), quat(1.f, 0.f, 0.f, 0.f));
    }
    engine.instantiate(bossRobotTemplate(), vec3(0.f, 0.f, 30.f), quat(1.f, 0.f, 0.f, 0.f));
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 60; ++i) engine.runFrame(dt);  // everyone awake and walking
    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto f0 = std::chrono::steady_clock::now();
        engine.runFrame(dt);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
        ++frames;
    }
    const double perFrame = frames ? total / frames : 0.0;
    state.counters["frame_ms"] = perFrame;
    const std::string name = std::to_string(count) + " enemies + boss, frame";
    bench::printFigure(name.c_str(), perFrame, "ms", 0.0, "-");
    engine.clear();
    takeLogLines();
}
BENCHMARK(BM_EnemySweep)->Arg(6)->Arg(16)->Arg(32)->Arg(64)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
