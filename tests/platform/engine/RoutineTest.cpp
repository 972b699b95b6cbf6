// Routines, delayed calls and what stops them.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Counts each tick twice: in its own field, and through external in an int the test owns, which
// can still be read after the component is destroyed.
struct Looper : Component {
    int ticks = 0;
    int finished = 0;
    bool selfStop = false;
    int* external = nullptr;
    Looper() {
        exposeRoutine("Loop", [this] { return loop(); });
        exposeMethod("Tick", [this] {
            ++ticks;
            if (external) ++*external;
        });
    }
    Routine loop() {
        for (int i = 0; i < 1000; ++i) {
            ++ticks;
            if (external) ++*external;
            // The call comes from inside the running body, which still goes on to the co_await
            // below; the routine ends by never being resumed from there.
            if (selfStop && ticks == 3) stopAllRoutines();
            co_await wait::frame();
        }
        ++finished;
    }
    Routine child(int& log) {
        log += 1;
        co_await wait::seconds(0.1);
        log += 10;
    }
    // Each stage adds a different power of ten, so the total tells which stages have run. The log
    // is held by reference across the waits and must outlive the routine.
    Routine parent(int& log) {
        co_await child(log);
        log += 100;
        co_await child(log);
        log += 1000;
    }
};

class RoutineTest : public EngineFixture {};

TEST_F(RoutineTest, StartsAtOnceAndResumesOncePerFrame) {
    auto& l = engine.createObject("l").addComponent<Looper>();
    const RoutineId id = l.startRoutine("Loop");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(l.ticks, 1) << "runs up to its first wait immediately";
    step(5);
    EXPECT_EQ(l.ticks, 6);
    l.stopRoutine(id);
    step(5);
    EXPECT_EQ(l.ticks, 6);
    EXPECT_FALSE(engine.routineRunning(id));
}

TEST_F(RoutineTest, StopsWithItsComponentOrItsObject) {
    struct Case {
        const char* what;
        std::function<void(Engine&, SceneObject&, Looper&)> stop;
    };
    const std::vector<Case> cases = {
        {"destroy object", [](Engine& e, SceneObject& o, Looper&) { e.destroy(o); }},
        {"destroy component", [](Engine& e, SceneObject&, Looper& l) { e.destroy(l); }},
        {"deactivate object", [](Engine&, SceneObject& o, Looper&) { o.setActive(false); }},
        {"deactivate parent",
         [](Engine&, SceneObject& o, Looper&) { o.transform().parent()->object().setActive(false); }},
        {"stop from inside", [](Engine&, SceneObject&, Looper& l) { l.selfStop = true; }},
    };
    for (auto& c : cases) {
        auto& parent = engine.createObject("parent");
        auto& o = engine.createObject("o", &parent.transform());
        auto& l = o.addComponent<Looper>();
        int ticks = 0;  // counted outside: the component may be gone
        l.external = &ticks;
        l.startRoutine("Loop");
        step(1);
        c.stop(engine, o, l);
        step(10);
        EXPECT_LE(ticks, 3) << c.what;
        EXPECT_EQ(engine.routineCount(), 0u) << c.what;
        engine.destroy(parent);
        step(1);
    }
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    auto& l = engine.createObject("l").addComponent<Looper>();
    l.startRoutine("Loop");
    l.setEnabled(false);
    step(3);
    // One tick at the start and one for each of the three frames.
    EXPECT_EQ(l.ticks, 4);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    auto& l = engine.createObject("l").addComponent<Looper>();
    int log = 0;
    l.startRoutine(l.parent(log));
    EXPECT_EQ(log, 1);
    // The first child's 0.1 s wait ends within this run, so the parent adds 100 and starts the
    // second child, which adds 1 and waits again: 112 in all.
    run(0.12);
    EXPECT_EQ(log, 1 + 10 + 100 + 1);
    run(0.12);
    EXPECT_EQ(log, 1 + 10 + 100 + 1 + 10 + 1000);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, UnknownRoutineOrMethodNamesAreLoggedNotFatal) {
    auto& l = engine.createObject("l").addComponent<Looper>();
    EXPECT_EQ(l.startRoutine("NoSuch"), 0u);
    l.invoke("NoSuch", 1.f);
    auto lines = logsWith("NoSuch");
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(RoutineTest, DelayedCallsRunOnGameTimeAndDieWithTheirComponent) {
    auto& o = engine.createObject("o");
    auto& l = o.addComponent<Looper>();
    l.invoke("Tick", 0.5f);
    EXPECT_TRUE(l.isInvoking("Tick"));
    run(0.45);
    EXPECT_EQ(l.ticks, 0);
    // The call has about 0.05 s left here. The 2 s at scale 0 use up none of it, so the 0.1 s
    // after the restart is enough.
    engine.time().timeScale = 0.f;
    run(2.0);
    EXPECT_EQ(l.ticks, 0) << "paused game time holds delayed calls";
    engine.time().timeScale = 1.f;
    run(0.1);
    EXPECT_EQ(l.ticks, 1);
    EXPECT_FALSE(l.isInvoking("Tick"));

    // With no initial delay the calls fall at about 0, 0.25, 0.5 and 0.75 s. The next would be due
    // at 1.0 s, past the 0.9 s run, so four are added to the earlier one.
    l.invokeRepeating("Tick", 0.f, 0.25f);
    run(0.9);
    EXPECT_EQ(l.ticks, 1 + 4);
    l.cancelInvoke("Tick");
    run(1.0);
    EXPECT_EQ(l.ticks, 5);

    auto& o2 = engine.createObject("o2");
    auto& l2 = o2.addComponent<Looper>();
    int calls = 0;
    l2.external = &calls;
    l2.invoke("Tick", 0.2f);
    engine.destroy(o2);
    run(1.0);
    EXPECT_EQ(calls, 0) << "a removed component's delayed call never runs";
}

}  // namespace
}  // namespace sp::test
