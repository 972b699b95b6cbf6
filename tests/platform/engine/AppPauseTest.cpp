// The app's pause (an ad, a lost focus, the background) and the time-scale owners.
#include <gtest/gtest.h>

#include "platform/engine/System.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Counts everything of a scene that may move: steps, fixed steps, delayed calls, routines on game
// and real time, and the app-pause calls it hears.
struct Busy : Component {
    int frames = 0, fixed = 0, late = 0, invoked = 0, timed = 0, real = 0, perFrame = 0;
    std::vector<bool> heard;
    Busy() {
        exposeMethod("tick", [this] { ++invoked; });
    }
    void start() override {
        invokeRepeating("tick", 0.1f, 0.1f);
        startRoutine(timedLoop());
        startRoutine(realLoop());
        startRoutine(frameLoop());
    }
    void update() override { ++frames; }
    void lateUpdate() override { ++late; }
    void fixedUpdate() override { ++fixed; }
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
    Routine timedLoop() {
        for (;;) {
            co_await wait::seconds(0.1);
            ++timed;
        }
    }
    Routine realLoop() {
        for (;;) {
            co_await wait::realSeconds(0.1);
            ++real;
        }
    }
    Routine frameLoop() {
        for (;;) {
            co_await wait::frame();
            ++perFrame;
        }
    }
    std::vector<int> counts() const { return {frames, fixed, late, invoked, timed, real, perFrame}; }
};

// Splits what a system is called for into the part that goes on under a pause (beginFrame, render)
// and the part that stops (fixedStep, lateFrame), and records each pause change it is told of.
struct SeenSystem : System {
    int begins = 0, renders = 0, fixedSteps = 0, lateFrames = 0;
    std::vector<bool> pauses;
    void beginFrame() override { ++begins; }
    void render() override { ++renders; }
    void fixedStep(float) override { ++fixedSteps; }
    void lateFrame(float) override { ++lateFrames; }
    void paused(bool on) override { pauses.push_back(on); }
};

class AppPauseTest : public EngineFixture {
protected:
    // The thirty frames let start() run and the 0.1 s waits come round, so the counts are above
    // zero before a test begins. Both references point at objects held by the engine.
    AppPauseTest() : sys(engine.addSystem<SeenSystem>()), busy(engine.createObject("busy").addComponent<Busy>()) {
        step(30);
    }
    SeenSystem& sys;
    Busy& busy;
};

TEST_F(AppPauseTest, EveryCauseHoldsTheWholeSceneAndItsClocks) {
    // All causes run on the same engine one after another, so each round takes its starting counts
    // anew and must leave the scene running for the next.
    for (AppPause cause : {AppPause::AdCard, AppPause::FocusLost, AppPause::Background}) {
        const std::vector<int> before = busy.counts();
        ASSERT_GT(before[3], 0);
        // A copy, not a reference: the clocks are compared with it after 120 more frames, and a
        // reference would compare them with themselves.
        const Time t = engine.time();
        const int begins = sys.begins, renders = sys.renders, fixedSteps = sys.fixedSteps, late = sys.lateFrames;
        engine.setAppPaused(cause, true);
        EXPECT_TRUE(engine.appPaused());
        step(120);
        EXPECT_EQ(busy.counts(), before) << "nothing of the scene moves, in game or real time";
        EXPECT_EQ(engine.time().time, t.time);
        EXPECT_EQ(engine.time().unscaledTime, t.unscaledTime);
        EXPECT_EQ(engine.time().timeSinceLevelLoad, t.timeSinceLevelLoad);
        EXPECT_EQ(engine.time().frameCount, t.frameCount + 120) << "frames still count";
        EXPECT_EQ(engine.time().timeScale, 0.f) << "whatever reads the scale sees the pause";
        EXPECT_EQ(sys.begins - begins, 120) << "input and pointer routing go on";
        EXPECT_EQ(sys.renders - renders, 120) << "the screen is still drawn";
        EXPECT_EQ(sys.fixedSteps, fixedSteps);
        EXPECT_EQ(sys.lateFrames, late);

        engine.setAppPaused(cause, false);
        // Checked before any frame runs, so lifting the pause has to restore the scale at once.
        EXPECT_EQ(engine.time().timeScale, 1.f);
        // Twelve frames are enough for every counter to move again, the slowest being those that
        // wait 0.1 s.
        step(12);
        for (size_t i = 0; i < before.size(); ++i) EXPECT_GT(busy.counts()[i], before[i]) << "count " << i;
    }
    // Systems hear all three causes, the ad card included, unlike components, which the next test
    // shows are not told of an ad.
    EXPECT_EQ(sys.pauses, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(AppPauseTest, CausesOverlapAndOnlyTheWindowAndBackgroundAreHeardByComponents) {
    // Systems are told here, when the first cause begins. Components hear nothing until the focus
    // goes on the next line.
    engine.setAppPaused(AppPause::AdCard, true);
    engine.setAppPaused(AppPause::FocusLost, true);
    engine.setAppPaused(AppPause::AdCard, false);
    EXPECT_TRUE(engine.appPaused()) << "the focus still holds it";
    // The background begins before the focus comes back, so there is no gap between the two and
    // components must not hear a return in the middle.
    engine.setAppPaused(AppPause::Background, true);
    engine.setAppPaused(AppPause::FocusLost, false);
    engine.setAppPaused(AppPause::Background, false);
    EXPECT_FALSE(engine.appPaused());
    EXPECT_EQ(busy.heard, (std::vector<bool>{true, false})) << "once away, once back; an ad is not leaving the app";
    EXPECT_EQ(sys.pauses, (std::vector<bool>{true, false}));
}

TEST_F(AppPauseTest, ThePauseCommitsTheStoreAndLetsGoOfHeldInput) {
    engine.input().queue({InputEvent::Kind::KeyDown, "w"});
    step();
    ASSERT_TRUE(engine.input().getKey("w"));
    engine.prefs().setInt("coins", 6);
    ASSERT_TRUE(engine.prefs().dirty());
    // Nothing steps after this call, so the commit and the release of keys must both happen inside
    // setAppPaused() and not in a later frame.
    engine.setAppPaused(AppPause::Background, true);
    EXPECT_FALSE(engine.prefs().dirty()) << "committed as the pause begins";
    EXPECT_FALSE(engine.input().getKey("w"));
}

TEST_F(AppPauseTest, ASceneLoadAskedForGoesAheadUnderThePause) {
    engine.registerScene({0, "a", [](Engine& e) { e.createObject("inA"); }});
    engine.loadScene(0);
    // The pause begins after the load was asked for, and one paused frame must still be enough to
    // carry it out.
    engine.setAppPaused(AppPause::AdCard, true);
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_NE(engine.find("inA"), nullptr);
}

// The owners of the time scale, as the dialogs and the guard use them.
TEST(TimeScaleTest, NoOwnerUndoesAnothersHold) {
    Time time;
    TimeScale ts(time);
    struct Op {
        char what;  // h hold, r release, b base, s scene change
        const char* owner;
        float value;
        float expected;
    };
    const Op ops[] = {
        {'h', "offer", 0, 0.f},   {'h', "offline", 0, 0.f}, {'r', "offer", 0, 0.f},  // offer ends offline
        {'r', "offline", 0, 1.f}, {'b', "", 0.5f, 0.5f},    {'h', "pause", 0, 0.f},
        {'h', "pause", 0, 0.f},   {'r', "pause", 0, 0.5f},  {'r', "never held", 0, 0.5f},  // a double hold is one
        {'h', "result", 0, 0.f},  {'s', "", 0, 1.f},        {'b', "", -3.f, 0.f},          // a bad base stops time
        {'b', "", 1.f, 1.f},
    };
    for (const Op& op : ops) {
        if (op.what == 'h') ts.hold(op.owner);
        if (op.what == 'r') ts.release(op.owner);
        if (op.what == 'b') ts.setBase(op.value);
        if (op.what == 's') ts.sceneChanged();
        EXPECT_FLOAT_EQ(time.timeScale, op.expected) << op.what << " " << op.owner << " " << op.value;
    }
}

TEST(TimeScaleTest, OnlyLongLivedHoldsOutliveASceneChange) {
    Time time;
    TimeScale ts(time);
    ts.hold("result dialog");
    // The second argument marks a hold that outlives a scene change; without it the hold is
    // dropped there.
    ts.hold("no internet", true);
    ts.setBase(0.25f);
    ts.sceneChanged();
    EXPECT_FALSE(ts.held("result dialog"));
    EXPECT_TRUE(ts.held("no internet"));
    EXPECT_FLOAT_EQ(time.timeScale, 0.f);
    // With the last hold gone the base shows through. It reads 1 and not 0.25, so the scene change
    // reset the base even while a hold hid it.
    ts.release("no internet");
    EXPECT_FLOAT_EQ(time.timeScale, 1.f) << "a new scene starts at scale 1";
}

TEST_F(AppPauseTest, EverySceneStartsAtScaleOne) {
    engine.registerScene({0, "a", [](Engine&) {}});
    engine.registerScene({1, "b", [](Engine&) {}});
    engine.loadSceneNow(0);
    // A hold without the long-lived mark, never released by its owner: only the scene change can
    // bring the scale back to 1.
    engine.timeScale().hold("result dialog");
    ASSERT_EQ(engine.time().timeScale, 0.f);
    engine.loadScene(1);
    step();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.time().timeScale, 1.f);
}

}  // namespace
}  // namespace sp::test
