// Cost of the canvas UI for a busy screen of 300 elements: the layout pass, per-element rect
// queries, a hit test (which lays out first) and building the frame's Canvas2D.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Ui.h"

namespace {

using namespace sp;
using ui::Place;

// 30 groups of 10 elements: a panel, three labelled buttons, a text, an icon and a fill bar.
struct Screen {
    // Owns everything the pointers below refer to, so they are valid only as long as this Screen
    // is.
    Engine engine;
    ui::UiSystem* uiSystem = nullptr;
    ui::EventSystem* events = nullptr;
    std::vector<ui::RectTransform*> elements;

    Screen() {
        setLogEcho(false);
        engine.prefs().openInMemory();
        engine.app().screenWidth = 1920;
        engine.app().screenHeight = 1080;
        uiSystem = &engine.addSystem<ui::UiSystem>(engine);
        uiSystem->buildWhenHeadless = true;
        events = &engine.addSystem<ui::EventSystem>(engine);
        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        for (int g = 0; g < 30; ++g) {
            const vec2 at{static_cast<float>(g % 6) * 210.f - 525.f, static_cast<float>(g / 6) * 140.f - 280.f};
            auto& panel = ui::makePanel(canvas.object(), "Panel" + std::to_string(g), Place::center({200, 130}, at),
                                        rgb(0x202830, 0.8f));
            for (int b = 0; b < 3; ++b)
                ui::makeButton(panel.object(), "Button" + std::to_string(b), "Go",
                               Place::at({0, 0}, {60, 30}, {5.f + 65.f * static_cast<float>(b), 5.f}), rgb(0x3060c0), 16);
            ui::makeText(panel.object(), "Title", Place::at({0, 1}, {190, 30}, {5, -5}), "Group " + std::to_string(g),
                         18);
            auto& icon = ui::makePanel(panel.object(), "Icon", Place::at({1, 1}, {40, 40}, {-5, -5}), rgb(0xffcc00));
            icon.fillMethod = ui::FillMethod::Radial360;
            icon.fillAmount = 0.6f;
            auto& bar = ui::makePanel(panel.object(), "Bar", Place::at({0, 0.5f}, {120, 12}, {5, 0}), rgb(0x40c040));
            bar.fillMethod = ui::FillMethod::Horizontal;
            bar.fillAmount = 0.3f;
        }
        for (ui::RectTransform* rt : engine.findObjectsOfType<ui::RectTransform>())
            if (!rt->object().getComponent<ui::Canvas>()) elements.push_back(rt);
        engine.runFrame(1.0 / 60.0);
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Screen s;
    std::vector<ui::PlacedGraphic> placed;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so passes after the first do not pay for growing
        // it again.
        placed.clear();
        ui::layOutCanvases(ui::sortedCanvases(s.engine), placed);
        benchmark::DoNotOptimize(placed.data());
    }
    state.counters["elements"] = static_cast<double>(s.elements.size());
    state.counters["graphics"] = static_cast<double>(placed.size());
}

void BM_RectQueriesOfEveryElement(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        for (ui::RectTransform* rt : s.elements) benchmark::DoNotOptimize(rt->screenRect());
    // Each iteration queries every element, so the items per second reported are single rect
    // queries.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.elements.size()));
}

void BM_HitTest(benchmark::State& state) {
    Screen s;
    std::vector<vec2> points;
    for (int i = 0; i < 64; ++i)
        points.push_back({static_cast<float>((i * 397) % 1920), static_cast<float>((i * 211) % 1080)});
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto hit = s.events->raycast(points[i++ % points.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
}

void BM_BuildCanvas2D(benchmark::State& state) {
    Screen s;
    for (auto _ : state) s.uiSystem->render();
    // Both counts are read after the loop and describe the last canvas built.
    state.counters["quads"] = static_cast<double>(s.uiSystem->canvas().quadCount());
    state.counters["batches"] = static_cast<double>(s.uiSystem->canvas().batches().size());
}

}  // namespace

BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectQueriesOfEveryElement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildCanvas2D)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
