// Navigation costs on a mission-sized map: 120 x 120 m of ground and 200 buildings and cover.
#include "platform/engine/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/TestGeometry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sp;

// Repeatable random points feed the path and crowd benchmarks, which share one mesh built on first
// use. The build benchmark makes its own mesh, because there the building is what gets timed. Each
// benchmark starts its own generator from the same seed, so its points do not depend on which
// others ran before it.
struct Lcg {
    uint32_t state = 4242u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // always below 1.
        return float(state >> 8) / float(1u << 24);
    }
    // Both coordinates fall between -55 and 55. Braces evaluate left to right, so x is always
    // drawn before z.
    vec3 pointOnMap() { return {(next() - 0.5f) * 110.f, 0.f, (next() - 0.5f) * 110.f}; }
};

const NavMesh& missionMesh() {
    // Being static, the mesh is built once and outlives the crowds that are given a reference to
    // it.
    static NavMesh mesh = [] {
        const testgeo::Soup map = testgeo::missionMap();
        NavMesh m;
        m.build(map.vertices, map.indices);
        return m;
    }();
    return mesh;
}

void BM_NavMeshBuild_MissionMap(benchmark::State& state) {
    const testgeo::Soup map = testgeo::missionMap();
    NavBuildSettings settings;
    // The argument is in hundredths: 20, 25 and 30 give cells of 0.2, 0.25 and 0.3.
    settings.cellSize = float(state.range(0)) / 100.f;
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.build(map.vertices, map.indices, settings));
    // The mesh's own statistics, so they describe the last build and not an average.
    state.counters["build_ms"] = mesh.stats().milliseconds;
    state.counters["polygons"] = mesh.stats().polygons;
    state.counters["grid"] = mesh.stats().gridWidth;
    state.counters["triangles"] = double(map.indices.size() / 3);
}
BENCHMARK(BM_NavMeshBuild_MissionMap)->Arg(20)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_FindPath_Random(benchmark::State& state) {
    const NavMesh& mesh = missionMesh();
    Lcg rng;
    std::vector<std::pair<vec3, vec3>> pairs;
    for (int i = 0; i < 100; ++i) pairs.emplace_back(rng.pointOnMap(), rng.pointOnMap());
    int found = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter stays out of 100 instead of growing with the
        // iterations.
        found = 0;
        for (const auto& [a, b] : pairs) found += mesh.findPath(a, b).found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found_of_100"] = found;
    // The library multiplies the 100 by the iterations before dividing by time: a pass of 1 ms
    // reads as 100,000 paths per second.
    state.counters["paths_per_s"] = benchmark::Counter(100., benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindPath_Random)->Unit(benchmark::kMicrosecond);

// One 30 Hz crowd update with agents crossing the map; arrivals pick a new goal.
void BM_CrowdUpdate(benchmark::State& state) {
    const NavMesh& mesh = missionMesh();
    NavCrowd crowd(mesh, 128);
    Lcg rng;
    std::vector<AgentId> agents;
    // Points where no agent can be placed or no route set are simply drawn again; only agents with
    // a goal count towards the target.
    while (int(agents.size()) < state.range(0)) {
        const AgentId id = crowd.addAgent(rng.pointOnMap());
        if (id.valid() && crowd.setDestination(id, rng.pointOnMap())) agents.push_back(id);
    }
    for (int i = 0; i < 30; ++i) crowd.update(1.f / 30.f);  // get past the first planning burst
    for (auto _ : state) {
        crowd.update(1.f / 30.f);
        // Giving arrivals a new goal keeps the crowd moving, and this check is part of the timed
        // work.
        for (AgentId id : agents)
            if (crowd.hasArrived(id)) crowd.setDestination(id, rng.pointOnMap());
    }
    state.counters["agents"] = double(agents.size());
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A main of its own, so the log echo is off before any benchmark runs.
    sp::setLogEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
