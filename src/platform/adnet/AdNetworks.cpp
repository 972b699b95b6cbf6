#include "platform/adnet/AdNetworks.h"

#include "platform/adnet/AdSimulation_internal.h"
#include "platform/adnet/FullScreenCap_internal.h"
#include "platform/adnet/GuardedClients_internal.h"
#include "platform/adnet/MainLoopQueue.h"
#include "platform/adnet/SimulatedAutoInterstitialNetwork_internal.h"
#include "platform/adnet/SimulatedCachedInterstitialNetwork_internal.h"
#include "platform/adnet/SimulatedDisplayAdNetwork_internal.h"
#include "platform/adnet/SimulatedVideoAdNetwork_internal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

AdNetworks::AdNetworks(Engine& engine, PublisherSettings publisher, AdBackends backends)
    : engine_(engine),
      publisher_(std::move(publisher)),
      calls_(std::make_shared<AdCalls>()),
      queue_(std::make_shared<MainLoopQueue>([&engine] { return engine.time().frameCount; })),
      sim_(std::make_shared<AdSimulation>(engine)),
      // The networks' clock, which a paused game does not stop: time spent on an ad counts.
      cap_(std::make_shared<FullScreenCap>([sim = sim_] { return sim->now(); }, publisher_.fullscreenMinIntervalSeconds)),
      backends_(std::move(backends)) {
    if (!backends_.display) backends_.display = std::make_unique<SimulatedDisplayAdNetwork>(sim_);
    if (!backends_.video) backends_.video = std::make_unique<SimulatedVideoAdNetwork>(sim_);
    if (!backends_.autoInterstitial)
        backends_.autoInterstitial = std::make_unique<SimulatedAutoInterstitialNetwork>(sim_);
    if (!backends_.cachedInterstitial)
        backends_.cachedInterstitial = std::make_unique<SimulatedCachedInterstitialNetwork>(sim_);
    display_ = std::make_unique<GuardedDisplayAdNetwork>(*backends_.display, calls_, cap_);
    video_ = std::make_unique<GuardedVideoAdNetwork>(*backends_.video, calls_, queue_, cap_);
    auto_ = std::make_unique<GuardedAutoInterstitialNetwork>(*backends_.autoInterstitial, calls_, cap_);
    cached_ = std::make_unique<GuardedCachedInterstitialNetwork>(*backends_.cachedInterstitial, calls_, cap_);
}

// Defined here because the header only forward-declares the guarded clients, and unique_ptr needs
// the complete types to delete them.
AdNetworks::~AdNetworks() = default;

AdNetworks* AdNetworks::of(const Engine& engine) { return engine.system<AdNetworks>(); }

DisplayAdNetwork& AdNetworks::display() { return *display_; }
VideoAdNetwork& AdNetworks::video() { return *video_; }
AutoInterstitialNetwork& AdNetworks::autoInterstitial() { return *auto_; }
CachedInterstitialNetwork& AdNetworks::cachedInterstitial() { return *cached_; }

// These controls reach the shared simulation only; a supplied adapter is not told of them.
void AdNetworks::setFill(bool on) { sim_->setFill(on); }
bool AdNetworks::fill() const { return sim_->fill(); }
bool AdNetworks::setNextVideoResult(int result) { return sim_->setNextVideoResult(result); }
bool AdNetworks::cardShowing() const { return sim_->cardShowing(); }

double AdNetworks::fullscreenMinInterval() const { return cap_->minInterval(); }
bool AdNetworks::setFullscreenMinInterval(double seconds) { return cap_->setMinInterval(seconds); }
int AdNetworks::fullscreenShown() const { return cap_->shownCount(); }
int AdNetworks::fullscreenCapped() const { return cap_->cappedCount(); }
std::optional<double> AdNetworks::secondsSinceFullscreen() const { return cap_->sinceLast(); }

void AdNetworks::beginFrame() {
    const double dt = engine_.time().unscaledDeltaTime;
    // The shared clock moves first, so the simulated networks updated below see this frame's time.
    sim_->advance(dt);
    backends_.display->update(dt);
    backends_.video->update(dt);
    backends_.autoInterstitial->update(dt);
    backends_.cachedInterstitial->update(dt);
    // Results are the game's code: they wait until the game runs again.
    if (!engine_.appPaused()) queue_->drain();
}

void addAdNetworks(Engine& engine, const std::string& publisherPath) {
    if (AdNetworks::of(engine)) {
        logWarning("ads: the ad networks were added already; the second call changes nothing");
        return;
    }
    const std::string path = publisherPath.empty() ? defaultPublisherPath() : publisherPath;
    engine.addSystem<AdNetworks>(engine, loadPublisherSettings(path));
}

}  // namespace sp
