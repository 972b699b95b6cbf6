// The player's costs: building it from the prefab (part of every mission load) and one frame of
// it walking and firing, headless, on a floor with a wall to shoot at.
#include <benchmark/benchmark.h>

#include "content/prefabs/PlayerPrefab.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/ui/Ui.h"

namespace {

void setUp(sp::Engine& engine) {
    sp::setLogEcho(false);
    engine.prefs().openInMemory();
    engine.clampFrames = false;
    engine.addSystem<sp::PhysicsSystem>(engine);
    engine.addSystem<sp::AudioSystem>(engine, false);
    engine.addSystem<sp::ui::UiSystem>(engine);
    engine.addSystem<sp::ui::EventSystem>(engine);
    auto& floor = engine.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<sp::BoxCollider>(sp::vec3(200, 1, 200));
    auto& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 2, 60});
    wall.addComponent<sp::BoxCollider>(sp::vec3(200, 4, 1));
}

void BM_PlacePlayer(benchmark::State& state) {
    sp::Engine engine;
    setUp(engine);
    sp::placePlayer(engine, sp::vec3(0.f));  // the sounds and pictures are built once, not timed
    for (auto _ : state) {
        sp::SceneObject& p = sp::placePlayer(engine, sp::vec3(0.f));
        state.PauseTiming();
        engine.destroy(p);
        engine.runFrame(0.0);
        state.ResumeTiming();
    }
}

void BM_PlayerFrameWalkingAndFiring(benchmark::State& state) {
    sp::Engine engine;
    setUp(engine);
    engine.prefs().setInt("EquipGuns", 2);  // the automatic SMG
    sp::placePlayer(engine, sp::vec3(0.f));
    engine.input().queue({sp::InputEvent::Kind::KeyDown, "w"});
    engine.input().queue({sp::InputEvent::Kind::KeyDown, "left ctrl"});
    for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60.0);
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
}

}  // namespace

BENCHMARK(BM_PlacePlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerFrameWalkingAndFiring)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
