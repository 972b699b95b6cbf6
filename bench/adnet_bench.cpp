// What the ad networks cost the frame: their per-frame tick with the game's polling on top, and the
// same while relying on the system's reachability (a file read when not cached).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/adnet/AdNet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// A poll of the video network and an interstitial check per frame, as the facade does while it
// waits, plus live and dropped interstitials for the network to look after.
void frameWithPolling(benchmark::State& state, bool forcedReachability) {
    sp::setLogEcho(false);
    sp::Engine engine;
    engine.prefs().openInMemory();
    if (forcedReachability) engine.app().overrideReachability(sp::Reachability::ViaLocalArea);
    auto& ads = engine.addSystem<sp::AdNetworks>(engine, sp::PublisherSettings{});
    ads.video().initialize("game", false, {});
    std::vector<std::shared_ptr<sp::DisplayInterstitial>> live;
    for (int i = 0; i < state.range(0); ++i) {
        auto ad = ads.display().createInterstitial("unit");
        ad->load({});
        if (i % 2 == 0) live.push_back(ad);  // the rest are dropped, as the facade drops old ones
    }
    engine.time().frameCount = 1;
    for (auto _ : state) {
        engine.time().unscaledDeltaTime = 1.f / 60.f;
        ads.beginFrame();
        benchmark::DoNotOptimize(ads.video().isReady());
        benchmark::DoNotOptimize(!live.empty() && live.front()->isLoaded());
        if (engine.time().frameCount % 600 == 0) (void)ads.calls().take();  // a drive client reading them
        ++engine.time().frameCount;
    }
    sp::takeLogLines();
}

void BM_AdFrame(benchmark::State& state) { frameWithPolling(state, true); }
BENCHMARK(BM_AdFrame)->Arg(1)->Arg(16);

void BM_AdFrameSystemReachability(benchmark::State& state) { frameWithPolling(state, false); }
BENCHMARK(BM_AdFrameSystemReachability)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
