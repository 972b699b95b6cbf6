// Physics costs on a mission-sized map: 120 x 120 m of ground and 200 buildings and cover.
#include "platform/engine/Log.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TestGeometry.h"
#include "platform/physics/WorldCollisionQuery.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace sp;

// Must match the number of rays makeRays returns: castAll multiplies by it to turn iterations into
// rays per second.
constexpr int kRays = 1000;

struct Ray {
    vec3 origin, direction;
};

// Eye-height rays in every direction, a few tilted down, as weapons and AI sight lines are.
std::vector<Ray> makeRays() {
    std::vector<Ray> rays;
    // The fixed seed gives both raycast benchmarks the same 1000 rays, so their times and hit
    // counts can be compared directly.
    uint32_t state = 777u;
    auto next = [&]() {
        // Unsigned overflow wraps modulo 2^32, as the generator needs. The shift below keeps the
        // top 24 bits, which a float holds exactly, so the result stays below 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kRays; ++i) {
        const float yaw = next() * 6.2831853f;
        const float pitch = -0.3f * next();
        // Braced initialisers run left to right, so x is drawn before z on every compiler. Origins
        // lie within 55 m of the centre, 5 m inside the edge of the ground, and the direction has
        // unit length.
        rays.push_back({{(next() - 0.5f) * 110.f, 1.6f, (next() - 0.5f) * 110.f},
                        {std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)}});
    }
    return rays;
}

void addMapAsMesh(PhysicsWorld& world) {
    const testgeo::Soup map = testgeo::missionMap();
    BodyDef def;
    def.shape = ShapeDef::mesh(map.vertices, map.indices);
    world.createBody(def);
}

void addMapAsBoxes(PhysicsWorld& world) {
    BodyDef ground;
    ground.shape = ShapeDef::box({60, 0.5f, 60});
    // The box takes half extents, so the slab is 1 m thick and this offset puts its top face at y
    // = 0.
    ground.position = {0, -0.5f, 0};
    world.createBody(ground);
    for (const testgeo::Box& b : testgeo::missionBoxes()) {
        BodyDef def;
        def.shape = ShapeDef::box(b.half);
        def.position = b.centre;
        world.createBody(def);
    }
}

void castAll(benchmark::State& state, PhysicsWorld& world) {
    const std::vector<Ray> rays = makeRays();
    int hits = 0;
    for (auto _ : state) {
        // Reset each iteration, so the counter shows the hits of one pass and not a running total.
        hits = 0;
        for (const Ray& r : rays) hits += world.raycast(r.origin, r.direction, 100.f).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["rays_per_s"] = benchmark::Counter(double(kRays), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Raycast1000_OneStaticMesh(benchmark::State& state) {
    PhysicsWorld world;
    addMapAsMesh(world);
    castAll(state, world);
}
BENCHMARK(BM_Raycast1000_OneStaticMesh)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000_BoxColliders(benchmark::State& state) {
    PhysicsWorld world;
    addMapAsBoxes(world);
    castAll(state, world);
}
BENCHMARK(BM_Raycast1000_BoxColliders)->Unit(benchmark::kMicrosecond);

// One fixed step with crates falling and tumbling in the clear centre of the map; they are
// thrown back up every 3 s (untimed) so the figure is for awake bodies, not sleeping ones.
void BM_StepWithCrates(benchmark::State& state) {
    PhysicsWorld world;
    addMapAsMesh(world);
    const int crates = int(state.range(0));
    std::vector<BodyId> ids;
    auto drop = [&] {
        for (int i = 0; i < crates; ++i) {
            // Layers of 8 x 8, 0.7 m apart for crates 0.6 m wide, each layer 1 m above the last.
            // Crate 75 lands in column 3, row 1, layer 1: (-0.4, 2, -1.8).
            const vec3 at{float(i % 8) * 0.7f - 2.5f, 1.f + float(i / 64) * 1.f, float((i / 8) % 8) * 0.7f - 2.5f};
            world.setTransform(ids[size_t(i)], at, glm::angleAxis(float(i), glm::normalize(vec3{1, 2, 3})));
            // Speeds left over from the last fall are cleared, so every drop starts from rest.
            world.setLinearVelocity(ids[size_t(i)], {0, 0, 0});
            world.setAngularVelocity(ids[size_t(i)], {0, 0, 0});
        }
    };
    for (int i = 0; i < crates; ++i) {
        BodyDef def;
        def.shape = ShapeDef::box(vec3{0.3f});
        def.motion = MotionType::Dynamic;
        def.mass = 20.f;
        ids.push_back(world.createBody(def));
    }
    // The crates were all created at the default position; this spreads them out before the first
    // step.
    drop();
    int steps = 0;
    for (auto _ : state) {
        world.step();
        if (++steps % 150 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
    }
    state.counters["crates"] = crates;
}
BENCHMARK(BM_StepWithCrates)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// One character frame: step, gravity and the sweeps behind them.
void BM_CharacterMotorWalk(benchmark::State& state) {
    PhysicsWorld world;
    addMapAsMesh(world);
    WorldCollisionQuery query(world);
    CharacterMotor motor(query, {}, {0, 1.0f, 0});
    float angle = 0.f;
    for (auto _ : state) {
        // The walk vector turns 0.01 rad per call, a full circle in about 628 calls, so the path
        // bends round instead of running straight off the map.
        angle += 0.01f;
        motor.walk({4.f * std::cos(angle), 0.f, 4.f * std::sin(angle)}, 1.f / 60.f);
    }
}
BENCHMARK(BM_CharacterMotorWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Log echo goes off before any benchmark runs, which is why main is written out here.
    sp::setLogEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
