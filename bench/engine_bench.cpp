// Frame cost of the core runtime: per-component step cost and routine resume cost.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

struct Trivial : sp::Component {
    int n = 0;
    void update() override { ++n; }
};

struct Idle : sp::Component {};

struct Waiter : sp::Component {
    int resumes = 0;
    void start() override { startRoutine(loop()); }
    sp::Routine loop() {
        for (;;) {
            co_await sp::wait::frame();
            ++resumes;
        }
    }
};

template <class C>
void frameWith(benchmark::State& state) {
    sp::setLogEcho(false);
    sp::Engine engine;
    engine.prefs().openInMemory();
    engine.clampFrames = false;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.createObject("o").addComponent<C>();
    engine.runFrame(1.0 / 60.0);  // first-frame steps out of the way
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
    // items_per_second counts components stepped; its inverse is the cost of one component.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_FrameTrivialUpdate(benchmark::State& s) { frameWith<Trivial>(s); }
void BM_FrameNoSteps(benchmark::State& s) { frameWith<Idle>(s); }
void BM_FrameRoutineResume(benchmark::State& s) { frameWith<Waiter>(s); }

}  // namespace

BENCHMARK(BM_FrameTrivialUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNoSteps)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
