// Frame order, clocks and time scale.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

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
    EXPECT_EQ(c.timedResumes, 1);
    EXPECT_EQ(c.realResumes, 1);
    EXPECT_EQ(c.frameResumes, 59);
    const int frameResumes = c.frameResumes;

    engine.time().timeScale = 0.f;
    const double gameBefore = engine.time().time;
    run(1.0);
    EXPECT_EQ(c.fixed, 50) << "no fixed steps at time scale 0";
    EXPECT_EQ(c.timedResumes, 1) << "timed waits hold";
    EXPECT_EQ(c.realResumes, 3) << "real-time waits go on";
    EXPECT_EQ(c.frameResumes, frameResumes + 60) << "frame waits go on";
    EXPECT_EQ(engine.time().time, gameBefore);
    EXPECT_EQ(engine.time().deltaTime, 0.f);
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 60.0, 1e-6);

    engine.time().timeScale = 0.5f;
    run(1.0);
    EXPECT_EQ(c.fixed, 75);
    EXPECT_EQ(c.timedResumes, 2);
    EXPECT_NEAR(engine.time().time, gameBefore + 0.5, 1e-6);
}

TEST_F(FrameTest, FixedStepsSeeFixedDeltaTime) {
    struct Probe : Component {
        float seen = -1;
        void fixedUpdate() override { seen = engine().time().deltaTime; }
    };
    auto& p = engine.createObject("p").addComponent<Probe>();
    step(3, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(p.seen, 0.02f);
    EXPECT_NEAR(engine.time().deltaTime, 1.0 / 30.0, 1e-6);
}

TEST_F(FrameTest, RealTimeFramesAreClampedToAThirdOfASecond) {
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
    EXPECT_EQ(g_trace, (std::vector<std::string>{"T.disable", "T.enable", "T.update", "T.late", "T.disable"}));
}

}  // namespace
}  // namespace sp::test
