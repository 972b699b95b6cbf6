// Level 9 headless, as a player gets there: the splash, the shop and level selection, then scene 4
// (the real mission map), with a bot that kills every enemy as it appears, then the boss. Prints
// simulated seconds per real second and the heaviest frame against the median frame. Beside it,
// the same mission in the kit test yard, and the frame cost with 6, 16, 32 and 64 enemies plus the
// boss standing in the yard.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Figures.h"
#include "actors/Robot_Destroy.h"
#include "app/CommandLine.h"
#include "app/Drive.h"
#include "app/DriveAds.h"
#include "app/DriveUi.h"
#include "app/Game.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/RobotPrefabs.h"
#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/KitTestMap.h"
#include "ids/GameIds.h"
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

// Screens show interstitials as a player moves on; a player closes them.
void closeAnyAd(DriveSession& s) {
    if (s.handle("active AdCloseButton") == "{\"ok\":true,\"active\":true}") s.handle("click AdCloseButton");
}

void buildMissionMap(Engine& e) {
    prefetchMissionSounds();  // as the game's mission maps do
    if (const SceneInfo* yard = e.sceneInfo(ids::kKitTestScene)) yard->build(e);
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

// The frames of one mission as the bot plays it, and what happened on the frames worth naming.
struct MissionRun {
    std::vector<double> frameMs;
    int firstSpawn = -1, bossArrival = -1, bossDefeat = -1;
    double simulated = 0.0;
    bool won = false;

    double totalMs() const {
        double t = 0.0;
        for (double ms : frameMs) t += ms;
        return t;
    }
    double medianMs() const {
        std::vector<double> v(frameMs.begin() + (frameMs.empty() ? 0 : 1), frameMs.end());
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    /// The heaviest frame after the first (which runs every start step, behind the loading card).
    int heaviest() const {
        int worst = frameMs.size() > 1 ? 1 : -1;
        for (int i = 2; i < static_cast<int>(frameMs.size()); ++i)
            if (frameMs[static_cast<size_t>(i)] > frameMs[static_cast<size_t>(worst)]) worst = i;
        return worst;
    }
    double at(int frame) const {
        return frame >= 0 && frame < static_cast<int>(frameMs.size()) ? frameMs[static_cast<size_t>(frame)] : 0.0;
    }
    double heaviestOverMedian() const {
        const double m = medianMs();
        return m > 0.0 ? at(heaviest()) / m : 0.0;
    }
    std::string what(int frame) const {
        if (frame == firstSpawn) return "the first spawn";
        if (frame == bossArrival) return "the boss's arrival";
        if (frame == bossDefeat) return "the boss's defeat";
        return "frame " + std::to_string(frame);
    }
};

long involuntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nivcsw;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame's milliseconds. The machine runs other builds beside the bench: a frame during which
// the system gave the core to someone else counts the thread's own CPU time instead of the wall's,
// so only the game's work (and its own waits, on a worker or the disk) is counted.
double timedFrame(Engine& engine, double dt) {
    const long switches = involuntarySwitches();
    const double cpu0 = threadCpuMs();
    const auto f0 = std::chrono::steady_clock::now();
    engine.runFrame(dt);
    const auto f1 = std::chrono::steady_clock::now();
    const double cpu1 = threadCpuMs();
    if (involuntarySwitches() != switches) return cpu1 - cpu0;
    return std::chrono::duration<double, std::milli>(f1 - f0).count();
}

// Plays the loaded mission to its result dialog, timing every frame. The bot: once a wave stands
// complete every enemy is shot dead (killing them while the wave fills would only make the spawner
// replace them), and the boss falls when it appears. It looks round a few times a second, not
// every frame, and outside the frame's timing: a scene search per frame would be a cost of the
// bench, not of the game.
MissionRun playMission(Engine& engine) {
    MissionRun run;
    run.frameMs.reserve(4096);
    if (KitPlayer* p = engine.findObjectOfType<KitPlayer>()) p->godMode = true;
    const double dt = 1.0 / 60.0;
    const double t0 = engine.time().time;
    GameManager* gm = nullptr;
    const SceneObject* lastSpawned = nullptr;
    bool bossUp = false;
    for (int frame = 0; frame < 60 * 400; ++frame) {
        Enemy* spawner = Enemy::Instance();
        if (frame % 15 == 0) {
            if (spawner && !spawner->creatingWave())
                for (KitEnemyHealth* h : engine.findObjectsOfType<KitEnemyHealth>())
                    if (!h->dead())
                        h->TakeHit(KitHit{h->hitPoints + 1.f, h->transform().position(), kForward, {}, true, false});
            for (BenchBoss* b : engine.findObjectsOfType<BenchBoss>())
                if (Component* s = b->spawner.get()) {
                    s->callMethod("killEnemy", b->id);
                    b->spawner = nullptr;
                }
            for (Robot_Destroy* r : engine.findObjectsOfType<Robot_Destroy>())
                if (r->targetAlive()) r->ReceiveDamage(r->Robot_health + 1.f);
        }
        run.frameMs.push_back(timedFrame(engine, dt));
        if (!spawner) spawner = Enemy::Instance();
        if (const SceneObject* e = spawner ? spawner->lastEnemy() : nullptr; e && e != lastSpawned) {
            lastSpawned = e;
            const bool boss = e->getComponent<Robot_Destroy>() || e->getComponent<BenchBoss>();
            if (boss)
                run.bossArrival = frame;
            else if (run.firstSpawn < 0)
                run.firstSpawn = frame;
            bossUp = bossUp || boss;
        }
        if (bossUp && run.bossDefeat < 0 && spawner && spawner->TotalDied() >= spawner->TotalEnemies())
            run.bossDefeat = frame;
        if (!gm) gm = GameManager::Instance();
        if (gm && gm->resultShown()) break;
    }
    run.simulated = engine.time().time - t0;
    run.won = gm && gm->resultShown() && engine.prefs().getInt("levels10") == 1;
    return run;
}

// A store of its own for each run, so that benches of other checkouts never share one.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "mission_bench.XXXXXX").string();
        if (mkdtemp(t.data())) path = t;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string store() const { return (path / "prefs.sqlite").string(); }
};

// Runs frames of the session until the scene is up; false after `seconds` of play.
bool stepToScene(DriveSession& s, int index, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && s.engine().activeSceneIndex() != index; ++i) {
        closeAnyAd(s);
        s.runFrame();
    }
    return s.engine().activeSceneIndex() == index;
}

// A player on a fresh install who has already won level 8: splash, consent, the shop, level
// selection, level 9. Stops right after the mission map is built, before its first frame.
bool reachMissionThroughTheSplash(DriveSession& s, std::string& why) {
    Engine& e = s.engine();
    auto must = [&](const std::string& command) {
        const std::string answer = s.handle(command);
        if (answer.rfind("{\"ok\":true", 0) == 0) return true;
        why = command + ": " + answer;
        return false;
    };
    if (!stepToScene(s, ids::kMainMenuScene, 15.0)) return why = "the splash never led to the main menu", false;
    if (s.handle("active consentDialaog") == "{\"ok\":true,\"active\":true}" && !must("click yes")) return false;
    e.prefs().setInt(ids::key(ids::kLevelsPrefix, 9), 1);
    if (!must("click Playbutton")) return false;
    if (!stepToScene(s, ids::kGunShopScene, 3.0)) return why = "no gun shop", false;
    if (!must("step 5") || !must("click SelectButton")) return false;
    if (!stepToScene(s, ids::kLevelSelectionScene, 3.0)) return why = "no level selection", false;
    if (!must("step 5")) return false;
    closeAnyAd(s);
    if (!must("click CheckLevelIslocked8") || !must("click Play")) return false;
    if (!stepToScene(s, kMissionScene, 5.0)) return why = "level selection never loaded the mission map", false;
    // An interstitial over the map holds the whole scene: its first frame comes once it is closed.
    for (int i = 0; i < 600 && e.appPaused(); ++i) {
        closeAnyAd(s);
        if (e.appPaused()) s.runFrame();
    }
    if (e.appPaused() || e.time().timeSinceLevelLoad > 0.0) return why = "the mission started under an ad card", false;
    return true;
}

// Runs one mission in a child process, so that every run pays what a player's first mission in a
// fresh process pays (templates, clips, sounds and caches built on first use included). The child
// sends its frames back through a pipe.
bool runInChild(const std::function<MissionRun(std::string& why)>& play, MissionRun& out, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) return why = "no pipe", false;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return why = "no fork", false;
    if (pid == 0) {
        close(fds[0]);
        std::string childWhy;
        const MissionRun r = play(childWhy);
        const int head[6] = {static_cast<int>(r.frameMs.size()), r.firstSpawn, r.bossArrival, r.bossDefeat, r.won ? 1 : 0,
                             static_cast<int>(childWhy.size())};
        auto put = [&](const void* p, size_t n) {
            for (const char* c = static_cast<const char*>(p); n > 0;) {
                const ssize_t k = write(fds[1], c, n);
                if (k <= 0) _exit(2);
                c += k;
                n -= static_cast<size_t>(k);
            }
        };
        put(head, sizeof head);
        put(&r.simulated, sizeof r.simulated);
        put(r.frameMs.data(), r.frameMs.size() * sizeof(double));
        put(childWhy.data(), childWhy.size());
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string bytes;
    char buf[65536];
    for (ssize_t k; (k = read(fds[0], buf, sizeof buf)) != 0;)
        if (k > 0)
            bytes.append(buf, static_cast<size_t>(k));
        else if (errno != EINTR)
            break;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    int head[6];
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() < sizeof head + sizeof(double))
        return why = "the run's process failed", false;
    std::memcpy(head, bytes.data(), sizeof head);
    const size_t frames = static_cast<size_t>(head[0]), whyLen = static_cast<size_t>(head[5]);
    if (bytes.size() != sizeof head + sizeof(double) * (1 + frames) + whyLen) return why = "a torn run", false;
    out = MissionRun{};
    out.firstSpawn = head[1];
    out.bossArrival = head[2];
    out.bossDefeat = head[3];
    out.won = head[4] != 0;
    std::memcpy(&out.simulated, bytes.data() + sizeof head, sizeof(double));
    out.frameMs.resize(frames);
    std::memcpy(out.frameMs.data(), bytes.data() + sizeof head + sizeof(double), frames * sizeof(double));
    why.assign(bytes.data() + sizeof head + sizeof(double) * (1 + frames), whyLen);
    return why.empty();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// The figures of a bench's runs: the median rate, and the heaviest frame of the run whose
// heaviest-to-median ratio is the median one, with that run's named frames.
void report(const char* where, const std::vector<MissionRun>& runs, bool goals) {
    if (runs.empty()) return;
    std::vector<double> rates, ratios;
    for (const MissionRun& r : runs) {
        rates.push_back(r.simulated / (r.totalMs() / 1000.0));
        ratios.push_back(r.heaviestOverMedian());
    }
    std::vector<size_t> order(runs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ratios[a] < ratios[b]; });
    const MissionRun& mid = runs[order[order.size() / 2]];
    std::vector<double> reals;
    for (const MissionRun& r : runs) reals.push_back(r.totalMs() / 1000.0);
    bool won = true;
    for (const MissionRun& r : runs) won = won && r.won;
    std::printf(
        "level-9 mission, %s: %.1f simulated s in %zu frames; over %zu runs %.0f simulated s per real s "
        "(%.0f to %.0f); heaviest frame %.1fx the median (%.1fx to %.1fx), %s%s\n",
        where, mid.simulated, mid.frameMs.size(), runs.size(), median(rates),
        *std::min_element(rates.begin(), rates.end()), *std::max_element(rates.begin(), rates.end()), median(ratios),
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
        mid.what(mid.heaviest()).c_str(), won ? "" : " (NOT WON: offline, or the bot missed)");
    // The rate's reference is the real time the frames took; the ratio is simulated per real second.
    const double rate = median(rates);
    const double real = median(reals), sim = rate * real;
    const std::string name = std::string("mission L9 ") + where + ": ";
    bench::printFigure((name + "simulated vs real s").c_str(), sim, "s", real, goals ? ">= 1500x" : "-");
    bench::printFigure((name + "heaviest vs median frame").c_str(), mid.at(mid.heaviest()), "ms", mid.medianMs(),
                       goals ? "<= 30x" : "-");
    if (!goals) return;
    for (auto [label, frame] : {std::pair{"first spawn", mid.firstSpawn}, std::pair{"boss arrival", mid.bossArrival},
                                std::pair{"boss defeat", mid.bossDefeat}, std::pair{"first frame", 0}})
        bench::printFigure((name + label + " vs median").c_str(), mid.at(frame), "ms", mid.medianMs(), "-");
}

// Five missions, each in a fresh process with a store of its own: `reach` takes a set-up game to the
// mission map's first frame.
void runMissions(benchmark::State& state, const char* where, bool goals,
                 bool (*reach)(Engine& engine, std::string& why)) {
    setLogEcho(false);
    std::vector<MissionRun> runs;
    for (auto _ : state) {
        MissionRun run;
        std::string why;
        const bool ok = runInChild(
            [reach](std::string& err) {
                BenchFolder folder;
                Engine engine;
                Options o;
                o.headless = true;
                o.prefsPath = folder.store();
                if (folder.path.empty() || !setUpGame(engine, o, nullptr))
                    return err = "game set-up failed", MissionRun{};
                if (!reach(engine, err)) return MissionRun{};
                MissionRun r = playMission(engine);
                engine.clear();
                return r;
            },
            run, why);
        if (!ok) {
            state.SkipWithError(why.c_str());
            return;
        }
        runs.push_back(std::move(run));
    }
    report(where, runs, goals);
}

// Level 9 (four waves of two, then the boss) in scene 4, reached through the splash like a
// player: the connectivity guard and the ad facade are alive for the whole mission.
void BM_MissionLevel9(benchmark::State& state) {
    runMissions(state, "real map", true, [](Engine& engine, std::string& why) {
        DriveSession session(engine, 1.0 / 60.0);
        registerUiDriveCommands(session);
        registerAdDriveCommands(session);
        return reachMissionThroughTheSplash(session, why);
    });
}
BENCHMARK(BM_MissionLevel9)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same mission in the kit test yard with the mission controller, spawner and countdown added
// and a stand-in boss: no front end, no guard. Kept as the figure the real map is set beside.
void BM_MissionLevel9KitYard(benchmark::State& state) {
    runMissions(state, "kit yard", false, [](Engine& engine, std::string&) {
        registerKitTestScene(engine);
        engine.registerScene({kMissionScene, "MissionBench", buildMissionMap});
        engine.prefs().setInt(ids::kCurrentLevel, 9);
        engine.prefs().setInt(ids::key(ids::kRoboScenePrefix, 9), 1);
        return engine.loadSceneNow(kMissionScene);
    });
}
BENCHMARK(BM_MissionLevel9KitYard)->Iterations(5)->Unit(benchmark::kMillisecond);

// Enemies standing in the yard with the player in view, and the boss: the per-frame cost of a crowd.
void BM_EnemySweep(benchmark::State& state) {
    setLogEcho(false);
    const int count = static_cast<int>(state.range(0));
    BenchFolder folder;
    Engine engine;
    Options o;
    o.headless = true;
    o.prefsPath = folder.store();
    if (folder.path.empty() || !setUpGame(engine, o, nullptr)) {
        state.SkipWithError("game set-up failed");
        return;
    }
    registerKitTestScene(engine);
    engine.loadSceneNow(ids::kKitTestScene);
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
