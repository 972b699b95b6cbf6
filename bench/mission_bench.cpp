// A whole level-9 mission, headless, in the kit test yard with the mission controller, spawner and
// countdown added: a bot kills every enemy as it appears, then the boss. Prints simulated seconds
// per real second and the heaviest frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/Game.h"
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
    double simPerReal = 0.0, heaviestMs = 0.0, simulated = 0.0;
    int frames = 0;
    bool won = false;
    for (auto _ : state) {
        Engine engine;
        Options o;
        o.headless = true;
        o.prefsPath = "/tmp/mission_bench_prefs.db";
        std::remove(o.prefsPath.c_str());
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
            Enemy* spawner = Enemy::Instance();
            if (spawner && !spawner->creatingWave())
                for (KitEnemyHealth* h : engine.findObjectsOfType<KitEnemyHealth>())
                    if (!h->dead())
                        h->TakeHit(KitHit{h->hitPoints + 1.f, h->transform().position(), kForward, {}, true, false});
            for (BenchBoss* b : engine.findObjectsOfType<BenchBoss>())
                if (Component* s = b->spawner.get()) {
                    s->callMethod("killEnemy", b->id);
                    b->spawner = nullptr;
                }
            const auto f0 = std::chrono::steady_clock::now();
            engine.runFrame(dt);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
            ++frames;
            if (!gm) gm = GameManager::Instance();
            if (gm && gm->resultShown()) break;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated = engine.time().time;
        simPerReal = simulated / real;
        heaviestMs = worst;
        won = gm && gm->resultShown() && engine.prefs().getInt("levels10") == 1;
        engine.clear();
        takeLogLines();
    }
    state.counters["sim_s_per_real_s"] = simPerReal;
    state.counters["heaviest_frame_ms"] = heaviestMs;
    state.counters["simulated_s"] = simulated;
    state.counters["frames"] = frames;
    state.counters["won"] = won ? 1 : 0;
    std::printf("level-9 mission: %.1f simulated s in %d frames, %.0f simulated s per real s, heaviest frame %.2f ms%s\n",
                simulated, frames, simPerReal, heaviestMs, won ? "" : " (NOT WON)");
}
BENCHMARK(BM_MissionLevel9)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
