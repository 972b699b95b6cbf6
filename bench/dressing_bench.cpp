// The scene dressing's costs, headless: the heaviest frame of a 20-barrel chain going off, and the
// per-frame cost of 100 flickering lamps and of one 256x256 painted texture, each printed beside
// the same scene without the dressing so the figures read as ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "dressing/ExampleScript.h"
#include "dressing/Lightflicker.h"
#include "dressing/explosive.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/Ui.h"

namespace {

using namespace sp;
using Clock = std::chrono::steady_clock;

// Each benchmark builds its own engine through makeEngine and steps it at this fixed delta. The
// barrel chain clocks its frames by hand to find the heaviest one, while the lamp and surface
// benchmarks let the library average a steady frame. Those two come in pairs that share one scene
// function and differ by a flag, so subtracting the plain figure from the other gives the cost of
// the dressing.
constexpr double kDt = 1.0 / 60.0;

std::unique_ptr<Engine> makeEngine() {
    auto e = std::make_unique<Engine>();
    e->prefs().openInMemory();
    // A fixed seed makes random choices repeat from one run to the next.
    e->random().setSeed(99);
    e->clampFrames = false;
    e->addSystem<PhysicsSystem>(*e);
    e->addSystem<AudioSystem>(*e, false);
    e->addSystem<ui::UiSystem>(*e);
    return e;
}

void BM_BarrelChain20(benchmark::State& state) {
    gameSound("explosion1");  // the sound bank is made once per run, not inside a frame
    double heaviestMs = 0.0, chainFrames = 0.0, meanMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = makeEngine();
        e->createObject("Ground").addComponent<BoxCollider>(vec3(120.f, 1.f, 20.f), vec3(0.f, -0.5f, 0.f));
        for (int i = 0; i < 20; ++i)
            placeExplosiveBarrel(*e, "Barrel" + std::to_string(i), vec3(2.f * i - 19.f, 0.f, 0.f));
        for (int i = 0; i < 5; ++i) e->runFrame(kDt);
        e->instantiate(blastTemplate(), vec3(-20.f, 0.3f, 0.f), quat(1.f, 0.f, 0.f, 0.f));
        state.ResumeTiming();
        double heaviest = 0.0, total = 0.0;
        int frames = 0, lastGone = 0;
        for (; frames < 90; ++frames) {
            const auto t0 = Clock::now();
            e->runFrame(kDt);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            heaviest = std::max(heaviest, ms);
            total += ms;
            if (!e->findObjectOfType<explosive>() && !lastGone) lastGone = frames + 1;
        }
        heaviestMs = std::max(heaviestMs, heaviest);
        meanMs = total / frames;
        chainFrames = lastGone;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    takeLogLines();
    state.counters["heaviest_frame_ms"] = heaviestMs;
    state.counters["mean_frame_ms"] = meanMs;
    state.counters["chain_frames"] = chainFrames;
    std::printf("20-barrel chain: all gone after %.0f frames, heaviest frame %.2f ms, mean %.3f ms over 1.5 s\n",
                chainFrames, heaviestMs, meanMs);
}
BENCHMARK(BM_BarrelChain20)->Iterations(5)->Unit(benchmark::kMillisecond);

// Per-frame cost of a scene of lights, with or without their flicker.
void lampsFrame(benchmark::State& state, bool flicker) {
    auto e = makeEngine();
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = e->createObject("Lamp" + std::to_string(i));
        // A 10 by 10 grid with 4 m spacing: lamp 37 stands at x = 28, z = 12.
        o.transform().setPosition(vec3(static_cast<float>(i % 10) * 4.f, 4.f, static_cast<float>(i / 10) * 4.f));
        o.addComponent<SceneLight>();
        if (flicker) o.addComponent<Lightflicker>();
    }
    // The first frame carries one-off start work, so it runs before timing begins.
    e->runFrame(kDt);
    for (auto _ : state) e->runFrame(kDt);
}

void BM_Lamps100Plain(benchmark::State& state) { lampsFrame(state, false); }
void BM_Lamps100Flickering(benchmark::State& state) { lampsFrame(state, true); }
BENCHMARK(BM_Lamps100Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lamps100Flickering)->Unit(benchmark::kMicrosecond);

void paintedFrame(benchmark::State& state, bool painted) {
    auto e = makeEngine();
    SceneObject& o = e->createObject("Screen");
    o.addComponent<MeshRenderer>(std::make_shared<const MeshData>(mesh::plane()), Material{});
    if (painted) {
        auto& s = o.addComponent<ExampleScript>();
        // The size is set before any frame runs, so the first, untimed frame already sees 256 by
        // 256.
        s.pixWidth = 256;
        s.pixHeight = 256;
    }
    e->runFrame(kDt);
    for (auto _ : state) e->runFrame(kDt);
}

void BM_Surface256Plain(benchmark::State& state) { paintedFrame(state, false); }
void BM_ExampleScript256(benchmark::State& state) { paintedFrame(state, true); }
BENCHMARK(BM_Surface256Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExampleScript256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
