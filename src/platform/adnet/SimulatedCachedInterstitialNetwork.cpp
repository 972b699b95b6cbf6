#include "platform/adnet/SimulatedCachedInterstitialNetwork_internal.h"

#include "platform/engine/Log.h"

namespace sp {
namespace {
constexpr const char* kName = "CachedInterstitialNetwork";
}

SimulatedCachedInterstitialNetwork::SimulatedCachedInterstitialNetwork(std::shared_ptr<AdSimulation> sim)
    : sim_(std::move(sim)) {}

// Uses find, so asking about an unknown location adds no slot. An ad filled in an earlier epoch
// counts as absent even before update removes it.
bool SimulatedCachedInterstitialNetwork::hasInterstitial(const std::string& location) const {
    auto it = slots_.find(location);
    return it != slots_.end() && it->second.cached && it->second.filledEpoch == sim_->fillEpoch();
}

void SimulatedCachedInterstitialNetwork::cacheInterstitial(const std::string& location) {
    if (hasInterstitial(location)) return;
    Slot& s = slots_[location];
    if (s.loading) return;
    // The slot just added stays behind empty when offline; the next update finds it neither
    // loading nor cached and erases it.
    if (!sim_->online()) {
        logInfo("ads: ", kName, " cannot cache at '", location, "': no internet connection");
        return;
    }
    // Overwrites the whole slot, which also clears an ad left from an earlier epoch.
    s = {true, sim_->now() + adsim::kLoadSeconds, false, 0};
}

void SimulatedCachedInterstitialNetwork::showInterstitial(const std::string& location) {
    if (!hasInterstitial(location)) {
        logInfo("ads: ", kName, " has nothing cached at '", location, "'; nothing shown");
        return;
    }
    AdCardContent content{kName, "Interstitial", "Location: " + location, ""};
    if (!sim_->openCard(content, [location] { logInfo("ads: ", kName, " ad at '", location, "' closed"); })) {
        logWarning("ads: another ad is on the screen; ", kName, " keeps its ad at '", location, "'");
        return;
    }
    // Comes after openCard has succeeded, so an ad refused because of another card remains cached.
    slots_.erase(location);
}

void SimulatedCachedInterstitialNetwork::update(double) {
    const double now = sim_->now();
    for (auto it = slots_.begin(); it != slots_.end();) {
        Slot& s = it->second;
        if (s.loading && now >= s.loadDoneAt) {
            s.loading = false;
            s.cached = sim_->canFill();
            s.filledEpoch = sim_->fillEpoch();
            if (!s.cached)
                logInfo("ads: ", kName, " could not cache at '", it->first,
                        "': ", sim_->online() ? "no fill" : "no internet connection");
        }
        const bool stale = !s.loading && !(s.cached && s.filledEpoch == sim_->fillEpoch());
        it = stale ? slots_.erase(it) : std::next(it);
    }
}

}  // namespace sp
