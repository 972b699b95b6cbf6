// The drive protocol in-process: answers, bad input and determinism.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "app/CommandLine.h"
#include "app/Drive.h"
#include "app/DriveApp.h"
#include "app/DriveKit.h"
#include "app/DriveUi.h"
#include "app/Game.h"
#include "content/scenes/MissionMaps.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace sp::test {
namespace {

// Walkers that wander by the engine's generator, so the state depends on the seed and the script.
struct Wanderer : Component {
    // Counted per walker, but each walker writes its own count to the same "Hops" key. With 20
    // walkers and two key presses the key therefore ends at 2, not 40.
    int hops = 0;
    void update() override {
        // Takes two draws per frame from the generator shared by the whole engine, so one walker's
        // path also depends on how many draws the others made before it. That makes the state
        // sensitive to update order as well as to the seed.
        transform().translate(vec3(engine().random().range(-1.f, 1.f), 0, engine().random().range(-1.f, 1.f)),
                              Space::World);
        if (engine().input().getKeyDown("space")) engine().prefs().setInt("Hops", ++hops);
    }
    void start() override { startRoutine(blink()); }
    Routine blink() {
        // The loop has no exit; the wait inside it is what hands control back to the engine. Each
        // pass draws twice, once for the delay and once for the scale, so the moment it resumes
        // shifts the numbers the other walkers get.
        for (;;) {
            co_await wait::seconds(engine().random().range(0.1f, 0.3f));
            object().setActive(true);
            transform().setLocalScale(vec3(engine().random().range(0.5f, 2.f)));
        }
    }
};

// Index 9 stays clear of scenes 0 to 6, which both users of this function register themselves.
// Start positions are drawn while the scene loads, so the seed has to be set before that.
void registerWanderScene(Engine& e) {
    e.registerScene({9, "Wander", [](Engine& eng) {
                         for (int i = 0; i < 20; ++i) {
                             auto& o = eng.createObject("w" + std::to_string(i));
                             o.addComponent<Wanderer>();
                             o.transform().setPosition(vec3(eng.random().range(0, 50), 0, 0));
                         }
                     }});
}

class DriveTest : public EngineFixture {
protected:
    // Scenes 0 to 6 are empty and named S0 to S6, so tests can load by index or by name. Scene 0
    // is current when a test begins, and each frame lasts 1/60 s.
    DriveTest() : session(engine, 1.0 / 60.0) {
        for (int i = 0; i < 7; ++i) engine.registerScene({i, "S" + std::to_string(i), [](Engine&) {}});
        registerWanderScene(engine);
        engine.loadSceneNow(0);
    }
    DriveSession session;
};

TEST_F(DriveTest, BadLinesGetOneErrorAnswerEach) {
    // Covers missing, surplus, malformed and out-of-range arguments, and also wrong case, as in
    // "STEP 1". The value 4294967296 is 2 to the power 32: cut down to 32 bits it would turn into
    // 0 and look valid, so it has to be refused before any narrowing.
    const char* bad[] = {
        "",
        "   ",
        "bogus",
        "STEP 1",
        "step 0",
        "step -5",
        "step 1.5",
        "step 99999999999999999999",
        "step 1 2",
        "wait",
        "wait -1",
        "wait nan",
        "wait 1e9",
        "load",
        "load 99",
        "load -1",
        "load Nowhere",
        "key",
        "key down",
        "key hop a",
        "key down NoSuchKey",
        "button press Fly",
        "button down",
        "mouse",
        "mouse move 1",
        "mouse move x y",
        "mouse down 3",
        "mouse delta 1 inf",
        "scroll",
        "scroll lots",
        "touch down 0 1",
        "touch down -1 10 10",
        "touch poke 0 10 10",
        "touch down 0 1e9 10",
        "find",
        "find a b",
        "active",
        "pref",
        "pref get",
        "pref set K",
        "pref set K 1.5",
        "pref set K 4294967296",
        "pref del K",
        "net maybe",
        "timescale 2",
        "click Nothing",
        "ads",
        "player",
    };
    for (const char* line : bad) {
        const std::string answer = session.handle(line);
        EXPECT_EQ(answer.rfind("{\"ok\":false,\"error\":\"", 0), 0u) << "line: '" << line << "' -> " << answer;
        // An answer has to stay on a single line, even when the error quotes the input.
        EXPECT_EQ(answer.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(session.quitRequested());
    // Frame 1 in scene 0 shows that none of the lines above ran a frame or changed the scene, and
    // that the session still works after a long run of errors.
    EXPECT_EQ(session.handle("step"), "{\"ok\":true,\"frame\":1,\"scene\":0}");
}

TEST_F(DriveTest, CommandsAnswerAsDocumented) {
    EXPECT_EQ(session.handle("scene"), "{\"ok\":true,\"index\":0,\"name\":\"S0\"}");
    EXPECT_EQ(session.handle("step 3"), "{\"ok\":true,\"frame\":3,\"scene\":0}");
    EXPECT_EQ(session.handle("load 9"), "{\"ok\":true,\"index\":9}");
    EXPECT_EQ(session.handle("load S2"), "{\"ok\":true,\"index\":2}");
    EXPECT_EQ(session.handle("pref set TotalReward 450"), "{\"ok\":true,\"value\":450}");
    EXPECT_EQ(session.handle("pref get TotalReward"), "{\"ok\":true,\"value\":450}");
    // A key that was never set reads as 0 and is not an error.
    EXPECT_EQ(session.handle("pref get Missing"), "{\"ok\":true,\"value\":0}");
    EXPECT_EQ(session.handle("timescale"), "{\"ok\":true,\"value\":1}");
    EXPECT_EQ(session.handle("find Nothing"), "{\"ok\":true,\"found\":false}");
    EXPECT_EQ(session.handle("active Nothing"), "{\"ok\":true,\"active\":false}");

    auto& p = engine.createObject("Panel");
    p.transform().setPosition({1, 2, 3});
    engine.createObject("Label", &p.transform());
    EXPECT_EQ(session.handle("find Panel"),
              "{\"ok\":true,\"found\":true,\"active\":true,\"position\":[1,2,3],\"components\":[\"Transform\"],"
              "\"children\":[\"Label\"]}");
    // Only the parent is switched off. The child still answers as inactive, because the command
    // reports the state in the hierarchy, and the slash in the path walks from parent to child.
    p.setActive(false);
    EXPECT_EQ(session.handle("active Panel/Label"), "{\"ok\":true,\"active\":false}");

    // A 0.1 s wait at 1/60 runs exactly 6 frames.
    const auto before = engine.time().frameCount;
    session.handle("wait 0.1");
    // Compared as a difference, since "step 3" has already moved the counter. 0.1 s times 60
    // frames per second gives 6.
    EXPECT_EQ(engine.time().frameCount, before + 6);

    EXPECT_EQ(session.handle("net offline"), "{\"ok\":true}");
    EXPECT_EQ(engine.app().internetReachability(), Reachability::NotReachable);
    session.handle("net online");
    EXPECT_NE(engine.app().internetReachability(), Reachability::NotReachable);

    logInfo("hello from the test");
    EXPECT_NE(session.handle("log").find("hello from the test"), std::string::npos);
    // Reading the log empties it, so a second read with nothing logged in between returns no
    // lines.
    EXPECT_EQ(session.handle("log"), "{\"ok\":true,\"lines\":[]}");

    EXPECT_EQ(session.handle("quit"), "{\"ok\":true}");
    // The command answers normally and raises a flag; the session object itself can still be used.
    EXPECT_TRUE(session.quitRequested());
}

// A strict client rejects a line with bytes that are not UTF-8, so no answer may carry them raw.
TEST_F(DriveTest, EveryAnswerIsStrictUtf8JsonWhateverTheBytes) {
    const std::string lines[] = {
        "bogus\xff\xfe",
        "load \xc0\xaf",
        "find \xed\xa0\x80",          // a lone surrogate
        "key down \xf4\x90\x80\x80",  // past U+10FFFF
        "pref set \xe2\x82 1",        // cut short
        std::string("find a\0b", 8),
        "net \x1b[2J",
        "find caf\xc3\xa9",  // valid UTF-8 comes back as it was
    };
    logError("raw bytes in a log line: \xff\xfe\x01");
    for (const std::string& line : lines) {
        const std::string answer = session.handle(line);
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(answer)) << answer;
        EXPECT_TRUE(parsed.contains("ok")) << answer;
    }
    const std::string error = session.handle("net caf\xc3\xa9\xff");
    EXPECT_EQ(nlohmann::json::parse(error)["ok"], false);
    EXPECT_EQ(session.handle("bogus\xff"), "{\"ok\":false,\"error\":\"unknown command 'bogus\xef\xbf\xbd'\"}");
    const std::string log = session.handle("log");
    ASSERT_TRUE(nlohmann::json::accept(log)) << log;
    EXPECT_NE(log.find("raw bytes in a log line: \\\\xff\\\\xfe\\\\x01"), std::string::npos) << log;
}

// A tiny frame time made a wait overflow its frame count (no frame at all) or run for hours.
TEST(DriveFrameBounds, WaitPastTheFrameBoundIsAnErrorThatRunsNothing) {
    struct Case {
        double dt;
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {1e-300, "wait 3600", false},  {1e-9, "wait 1", false}, {1e-7, "wait 1", false},
        {1e-4, "wait 100.5", false},   {1e-4, "wait 1", true},  {1.0 / 60, "wait 3600", true},
        {1e-4, "step 1000001", false}, {1e-4, "wait 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at dt " + std::to_string(c.dt));
        StaticReset::resetAll();
        Engine engine;
        engine.prefs().openInMemory();
        engine.clampFrames = false;
        engine.registerScene({0, "Empty", [](Engine&) {}});
        engine.loadSceneNow(0);
        DriveSession s(engine, c.dt);
        const auto before = engine.time().frameCount;
        const std::string answer = s.handle(c.line);
        EXPECT_EQ(answer.starts_with("{\"ok\":true"), c.ok) << answer;
        if (!c.ok) {
            EXPECT_EQ(engine.time().frameCount, before) << "a refused command runs no frame";
        } else if (c.dt == 1e-4 && std::string(c.line) == "wait 1") {
            EXPECT_EQ(engine.time().frameCount, before + 10000);
        }
    }
}

TEST_F(DriveTest, KeyPressIsDownOnTheNextFrameAndUpOnTheOneAfter) {
    // Packs what one frame sees into a number: 1 for key down, 2 for held, 4 for key up and 8 for
    // the Pause button going down. One entry per frame makes the order of events easy to compare.
    struct Watch : Component {
        std::vector<int> seen;
        void update() override {
            const Input& in = engine().input();
            seen.push_back((in.getKeyDown("escape") ? 1 : 0) | (in.getKey("escape") ? 2 : 0) |
                           (in.getKeyUp("escape") ? 4 : 0) | (in.getButtonDown("Pause") ? 8 : 0));
        }
    };
    auto& w = engine.createObject("watch").addComponent<Watch>();
    // Runs a frame before the press so the component is already updating; what it recorded is then
    // thrown away, leaving only the frames under test.
    session.handle("step");
    w.seen.clear();
    session.handle("key press Escape");
    session.handle("step 3");
    // First frame: down, held and Pause together, 1 + 2 + 8 = 11. Second frame: only the release,
    // 4. Third frame: nothing. The 8 shows that Escape also drives the Pause button.
    EXPECT_EQ(w.seen, (std::vector<int>{1 | 2 | 8, 4, 0}));
    w.seen.clear();
    session.handle("button down Attack");
    session.handle("step 2");
    EXPECT_TRUE(engine.input().getButton("Attack"));
    session.handle("button up Attack");
    session.handle("step");
    EXPECT_FALSE(engine.input().getButton("Attack"));
}

TEST_F(DriveTest, AppPausesByFocusAndBackgroundAndStepsStillAnswer) {
    // The "app" lines are not part of a plain session here, so they have to be registered before
    // the first one is sent.
    registerAppDriveCommands(session);
    for (const char* bad : {"app focus", "app focus maybe", "app sleep on", "app focus on off"})
        EXPECT_EQ(session.handle(bad).rfind("{\"ok\":false,\"error\":\"usage: app", 0), 0u) << bad;
    EXPECT_EQ(session.handle("app"), "{\"ok\":true,\"paused\":false,\"causes\":[]}");
    EXPECT_EQ(session.handle("app focus off"), "{\"ok\":true}");
    EXPECT_EQ(session.handle("app background on"), "{\"ok\":true}");
    // Focus and background are separate causes and are listed side by side, so both are lifted
    // below before the app is expected to run again.
    EXPECT_EQ(session.handle("app"), "{\"ok\":true,\"paused\":true,\"causes\":[\"focus\",\"background\"]}");
    const double game = engine.time().time;
    EXPECT_EQ(session.handle("wait 1").rfind("{\"ok\":true,\"frame\":", 0), 0u);
    // Exact equality is intended: game time must not move at all, while the wait still finishes
    // and answers with a frame number.
    EXPECT_EQ(engine.time().time, game) << "a paused app's wait runs frames, not the game";
    session.handle("app focus on");
    session.handle("app background off");
    EXPECT_FALSE(engine.appPaused());
}

TEST_F(DriveTest, TouchesKeepTheirFingerIdsAndPhases) {
    session.handle("touch down 3 100 200");
    session.handle("touch down 5 600 300");
    session.handle("step");
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Began);
    session.handle("touch move 3 110 190");
    session.handle("touch up 5 600 300");
    session.handle("touch up 8 1 1");  // never went down: ignored
    session.handle("step");
    // A finger that was lifted is still listed on the frame that reports Ended, so the count stays
    // at 2 here and drops to 1 only after the next step.
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Moved);
    // From (100, 200) to (110, 190) is a change of (10, -10).
    EXPECT_EQ(engine.input().touches()[0].deltaPosition, vec2(10, -10));
    EXPECT_EQ(engine.input().touches()[1].phase, TouchPhase::Ended);
    session.handle("step");
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().touches()[0].fingerId, 3);
    // Finger 3 is still down but got no new event for this frame, so it turns from Moved to
    // Stationary.
    EXPECT_EQ(engine.input().touches()[0].phase, TouchPhase::Stationary);
}

// The same seed and the same script give the same answers and the same state.
TEST(DriveDeterminism, SameSeedSameScriptSameStateHash) {
    const std::vector<std::string> script = {"load 9",         "step 30",  "key press Space", "step 5",
                                             "mouse move 5 5", "wait 1.5", "key press Space", "step 40",
                                             "find w3",        "time",     "pref get Hops"};
    auto play = [&](uint64_t seed, std::vector<std::string>& answers) {
        StaticReset::resetAll();
        Engine engine;
        engine.prefs().openInMemory();
        engine.random().setSeed(seed);
        engine.clampFrames = false;
        for (int i = 0; i < 7; ++i) engine.registerScene({i, "S", [](Engine&) {}});
        registerWanderScene(engine);
        engine.loadSceneNow(0);
        DriveSession s(engine, 1.0 / 60.0);
        for (auto& line : script) answers.push_back(s.handle(line));
        return engine.stateHash();
    };
    std::vector<std::string> a, b, c;
    const uint64_t ha = play(42, a), hb = play(42, b), hc = play(43, c);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ha, hb);
    EXPECT_NE(ha, hc) << "the seed matters";
    EXPECT_EQ(a.back(), "{\"ok\":true,\"value\":2}");
}

// A real mission: level 8 of the compound, three waves and then the boss robot, the player walking
// and firing all the while. Everything the game answers and the engine's state hash must come out
// the same from two runs, and whether the frames are stepped in batches or one at a time.
struct MissionRun {
    std::vector<std::string> answers;  // every answer but the steps'
    uint64_t hash = 0;
    bool sawBoss = false;
};

MissionRun playLevel8(int framesPerStep, uint64_t seed = 5) {
    StaticReset::resetAll();
    MissionRun run;
    {
        const TempDir dir;  // outlives the engine
        Engine engine;
        engine.clampFrames = false;
        Options o;
        o.headless = true;
        o.seed = seed;
        o.seedGiven = true;
        o.prefsPath = dir.file("prefs.sqlite");
        if (!setUpGame(engine, o, nullptr)) {
            ADD_FAILURE() << "game set-up failed";
            return run;
        }
        DriveSession s(engine, 1.0 / 60.0);
        registerUiDriveCommands(s);
        registerPlayerDriveCommands(s);
        registerEnemyDriveCommands(s);
        auto ask = [&](const std::string& line) {
            run.answers.push_back(line + " -> " + s.handle(line));
            return run.answers.back();
        };
        for (const char* line : {"net online", "pref set currentLevel 8", "pref set RoboScene8 1", "load 4", "step 2",
                                 "player god on", "key down W", "button down Attack", "mouse delta 40 0"})
            ask(line);
        const int kRounds = 80, kFramesPerRound = 30;  // 40 s: the waves, the boss, the result
        std::set<int> seen;
        for (int round = 0; round < kRounds; ++round) {
            const nlohmann::json enemies = nlohmann::json::parse(s.handle("enemies"))["enemies"];
            run.answers.push_back(enemies.dump());
            // A soldier falls on the round after it came, once its wave is whole (a kill while a
            // wave fills brings one more into it), so the waves go by and the boss walks in.
            for (const auto& e : enemies) {
                const int id = e["id"].get<int>();
                const bool boss = e["boss"].get<bool>();
                run.sawBoss = run.sawBoss || boss;
                if (boss || !seen.insert(id).second)
                    ask("hit " + std::to_string(id) + (boss ? " body 1000" : " head 1000"));
            }
            if (round % 8 == 3) ask("key press Space");  // a jump: down for one frame, whatever the batch
            if (round == kRounds / 2) ask("key up W");
            for (int f = 0; f < kFramesPerRound; f += framesPerStep) {
                const std::string answer = s.handle("step " +
                                                    std::to_string(std::min(framesPerStep, kFramesPerRound - f)));
                if (answer.rfind("{\"ok\":true", 0) != 0) ADD_FAILURE() << answer;
            }
            ask("player");
            ask("text text_kill");
            ask("text TimerText");
        }
        ask("time");
        ask("pref get TotalReward");
        ask("pref get Score");
        run.hash = engine.stateHash();
    }
    StaticReset::resetAll();
    return run;
}

TEST(DriveDeterminism, ARealMissionIsTheSameRunToRunAndStepByStep) {
    const MissionRun batched = playLevel8(30);
    EXPECT_TRUE(batched.sawBoss) << "the boss came";
    EXPECT_NE(batched.answers.back(), "pref get Score -> {\"ok\":true,\"value\":0}") << "and fell";
    const std::pair<const char*, MissionRun> others[] = {
        {"run to run", playLevel8(30)}, {"one frame a step", playLevel8(1)}, {"uneven steps", playLevel8(7)}};
    for (const auto& [what, other] : others) {
        ASSERT_EQ(batched.answers.size(), other.answers.size()) << what;
        for (size_t i = 0; i < batched.answers.size(); ++i)
            ASSERT_EQ(batched.answers[i], other.answers[i]) << what << ", answer " << i;
        EXPECT_EQ(batched.hash, other.hash) << what;
    }
    EXPECT_NE(batched.hash, playLevel8(30, 6).hash) << "the seed matters";
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--dt", "0"},       {"--dt", "-1"},        {"--dt", "5"},   {"--dt"},        {"--dt", "1e-300"},
        {"--dt", "1e-9"},    {"--dt", "0.00009"},   {"--dt", "nan"}, {"--seed", "x"}, {"--scene", "-2"},
        {"--screen", "100"}, {"--screen", "10x10"}, {"--prefs", ""}, {"--wat"},       {"--frames", "-3"}};
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error).has_value()) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    auto o = parseCommandLine({"--headless", "--drive", "--dt", "0.02", "--screen", "1920x1080", "--seed", "7", "--scene",
                               "4", "--offline"},
                              error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless && o->drive && o->offline);
    EXPECT_DOUBLE_EQ(o->dt, 0.02);
    EXPECT_EQ(o->screenWidth, 1920);
    EXPECT_EQ(o->scene, 4);
    EXPECT_EQ(o->seed, 7u);
}

}  // namespace
}  // namespace sp::test
