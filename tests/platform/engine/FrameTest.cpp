// Frame order, clocks and time scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Shared by all tracers so that the order between objects can be seen; the fixture clears it
// before each test.
std::vector<std::string> g_trace;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string i) : id(std::move(i)) {}
    void awake() override { g_trace.push_back(id + ".awake"); }
    void onEnable() override { g_trace.push_back(id + ".enable"); }
    void start() override { g_trace.push_back(id + ".start"); }
    void update() override { g_trace.push_back(id + ".update"); }
    void lateUpdate() override { g_trace.push_back(id + ".late"); }
    void fixedUpdate() override { g_trace.push_back(id + ".fixed"); }
    void onDisable() override { g_trace.push_back(id + ".disable"); }
    void onDestroy() override { g_trace.push_back(id + ".destroy"); }
};

// Counts resumes on three kinds of wait, to show which of them follow the time scale.
struct Clocked : Component {
    int fixed = 0, frames = 0, timedResumes = 0, frameResumes = 0, realResumes = 0;
    void start() override {
        startRoutine(timed());
        startRoutine(perFrame());
        startRoutine(real());
    }
    void fixedUpdate() override { ++fixed; }
    void update() override { ++frames; }
    Routine timed() {
        for (;;) {
            co_await wait::seconds(0.5);
            ++timedResumes;
        }
    }
    Routine perFrame() {
        for (;;) {
            co_await wait::frame();
            ++frameResumes;
        }
    }
    Routine real() {
        for (;;) {
            co_await wait::realSeconds(0.5);
            ++realResumes;
        }
    }
};

class FrameTest : public EngineFixture {
protected:
    void SetUp() override { g_trace.clear(); }
};

TEST_F(FrameTest, StepsRunInFrameOrderAndCreationOrder) {
    auto& a = engine.createObject("a");
    a.addComponent<Tracer>("A");
    auto& b = engine.createObject("b");
    b.addComponent<Tracer>("B");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.awake", "A.enable", "B.awake", "B.enable"}));
    g_trace.clear();
    step(1, 0.02);  // a fixed step runs first, but only for components that have started
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.start", "B.start", "A.update", "B.update", "A.late", "B.late"}));
    g_trace.clear();
    step(1, 0.02);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.fixed", "B.fixed", "A.update", "B.update", "A.late", "B.late"}));
    g_trace.clear();
    engine.destroy(a);
    EXPECT_TRUE(g_trace.empty()) << "removal waits for the end of the frame";
    step(1, 0.0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late", "A.disable", "A.destroy"}));
    g_trace.clear();
    step(1, 0.0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"B.update", "B.late"}));
}

TEST_F(FrameTest, CreationStepsOfALoadedSceneRunAfterTheWholeSceneExists) {
    struct Finder : Component {
        bool found = false;
        void awake() override { found = engine().find("later") != nullptr; }
    };
    Finder* finder = nullptr;
    // "first" gets its component before "later" is created, so the lookup in awake() succeeds only
    // if awake is put off until this function has returned.
    engine.registerScene({7, "test", [&](Engine& e) {
                              finder = &e.createObject("first").addComponent<Finder>();
                              e.createObject("later");
                          }});
    ASSERT_TRUE(engine.loadSceneNow(7));
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->found);
}

TEST_F(FrameTest, TimeScaleZeroStopsGameTimeButNotFrameWaitsOrRealTime) {
    auto& c = engine.createObject("clock").addComponent<Clocked>();
    run(1.0);
    // Started on frame 1: the half-second waits end on frame 31.
    EXPECT_EQ(c.fixed, 50);
    // The second wait would end on frame 61, just past the 60 frames run so far.
    EXPECT_EQ(c.timedResumes, 1);
    EXPECT_EQ(c.realResumes, 1);
    // The routine starts on frame 1 and resumes on frames 2 to 60, which makes 59.
    EXPECT_EQ(c.frameResumes, 59);
    const int frameResumes = c.frameResumes;

    engine.time().timeScale = 0.f;
    const double gameBefore = engine.time().time;
    run(1.0);
    EXPECT_EQ(c.fixed, 50) << "no fixed steps at time scale 0";
    EXPECT_EQ(c.timedResumes, 1) << "timed waits hold";
    // Real waits end on frames 31, 61 and 91; the next would be frame 121, after this run.
    EXPECT_EQ(c.realResumes, 3) << "real-time waits go on";
    EXPECT_EQ(c.frameResumes, frameResumes + 60) << "frame waits go on";
    EXPECT_EQ(engine.time().time, gameBefore);
    EXPECT_EQ(engine.time().deltaTime, 0.f);
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 60.0, 1e-6);

    engine.time().timeScale = 0.5f;
    run(1.0);
    // One real second at half scale is 0.5 s of game time: 25 more steps of 0.02 s on top of 50.
    // The timed wait that was held at zero has time to end once, not twice.
    EXPECT_EQ(c.fixed, 75);
    EXPECT_EQ(c.timedResumes, 2);
    EXPECT_NEAR(engine.time().time, gameBefore + 0.5, 1e-6);
}

TEST_F(FrameTest, FixedStepsSeeFixedDeltaTime) {
    struct Probe : Component {
        // Stays at -1 if no fixed step ever reaches the component, so the check below cannot pass
        // by accident.
        float seen = -1;
        void fixedUpdate() override { seen = engine().time().deltaTime; }
    };
    auto& p = engine.createObject("p").addComponent<Probe>();
    // Three frames make 0.1 s, or five fixed steps. Any that fall in the first frame come before
    // the component has started, so more than one frame is needed.
    step(3, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(p.seen, 0.02f);
    // After the frame deltaTime is the frame's own length again; the fixed value holds only during
    // fixed steps.
    EXPECT_NEAR(engine.time().deltaTime, 1.0 / 30.0, 1e-6);
}

TEST_F(FrameTest, RealTimeFramesAreClampedToAThirdOfASecond) {
    // The fixture's frames are driven by hand, so the test turns the clamp on itself. A frame of 5
    // s then counts as a third of a second, and a negative one as zero.
    engine.clampFrames = true;
    engine.runFrame(5.0);
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 3.0, 1e-6);
    engine.runFrame(-1.0);
    EXPECT_EQ(engine.time().unscaledDeltaTime, 0.f);
}

TEST_F(FrameTest, DisabledComponentsAndInactiveObjectsRunNothing) {
    auto& o = engine.createObject("o");
    auto& t = o.addComponent<Tracer>("T");
    const double dt = 0.001;  // keeps fixed steps out of the trace
    step(1, dt);
    g_trace.clear();
    t.setEnabled(false);
    step(1, dt);
    t.setEnabled(true);
    step(1, dt);
    o.setActive(false);
    step(1, dt);
    // The frames spent disabled or inactive add nothing. Enabling again gives onEnable but no
    // second awake or start.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"T.disable", "T.enable", "T.update", "T.late", "T.disable"}));
}

// Starts a tracer when it starts, as a manager that opens a dialog does.
struct Opener : Tracer {
    SceneObject* opens = nullptr;
    Tracer* enables = nullptr;
    using Tracer::Tracer;
    void start() override {
        Tracer::start();
        if (opens) opens->setActive(true);
        if (enables) enables->setEnabled(true);
    }
};

TEST_F(FrameTest, IdleComponentsStartOnTheFrameAfterTheyWakeInTheOrderTheyWereAdded) {
    const double dt = 0.001;
    auto& early = engine.createObject("early");  // added before the opener
    early.setActive(false);
    early.addComponent<Tracer>("Early");
    auto& host = engine.createObject("host");
    auto& opener = host.addComponent<Opener>("Open");
    auto& late = engine.createObject("late");  // added after it
    late.setActive(false);
    late.addComponent<Tracer>("Late");
    auto& off = engine.createObject("off").addComponent<Tracer>("Off");
    off.setEnabled(false);
    auto& waking = engine.createObject("waking").addComponent<Tracer>("Waking");
    waking.setEnabled(false);
    auto& sleeper = engine.createObject("sleeper");
    sleeper.setActive(false);
    sleeper.addComponent<Tracer>("Sleeper");
    opener.opens = &late;
    g_trace.clear();
    step(1, dt);
    // The opener's start opened an object added after it: that one starts in the same frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Open.start", "Late.awake", "Late.enable", "Late.start", "Open.update",
                                                 "Late.update", "Open.late", "Late.late"}));
    step(5, dt);  // the idle ones wait through frames
    opener.opens = nullptr;

    g_trace.clear();
    sleeper.setActive(true);  // enabled in the reverse of the order they were added
    waking.setEnabled(true);
    early.setActive(true);
    step(1, dt);
    for (const char* who : {"Early", "Waking", "Sleeper"}) {
        const auto at = [&](const std::string& what) { return std::find(g_trace.begin(), g_trace.end(), what); };
        EXPECT_NE(at(std::string(who) + ".start"), g_trace.end()) << who;
    }
    std::vector<std::string> starts;
    for (const std::string& t : g_trace)
        if (t.ends_with(".start")) starts.push_back(t);
    EXPECT_EQ(starts, (std::vector<std::string>{"Early.start", "Waking.start", "Sleeper.start"}));

    // One enabled by a start, but added before the starting one, waits for the next frame.
    g_trace.clear();
    auto& second = engine.createObject("second").addComponent<Opener>("Second");
    second.enables = &off;
    step(1, dt);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "Off.start"), 0);
    step(1, dt);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "Off.start"), 1);
}

}  // namespace
}  // namespace sp::test
