/*
 * Keeps one simulated interstitial in stock without being asked. The per-frame update starts a
 * load, fills it once its time has come and retries while no fill is to be had; showAd uses up the
 * ad, and the next update starts over. Time, fill state and the ad card come from the shared
 * AdSimulation, so a card opened elsewhere can make showAd answer Busy.
 */
#include "platform/adnet/SimulatedAutoInterstitialNetwork_internal.h"

#include "platform/engine/Log.h"

namespace sp {
namespace {
constexpr const char* kName = "AutoInterstitialNetwork";

// The type changes just the card's label; the same held ad serves them all.
const char* kindOf(AutoAdType t) {
    switch (t) {
        case AutoAdType::Static: return "Interstitial";
        case AutoAdType::Video: return "Video interstitial";
        case AutoAdType::Automatic: break;
    }
    return "Interstitial (automatic)";
}
}  // namespace

SimulatedAutoInterstitialNetwork::SimulatedAutoInterstitialNetwork(std::shared_ptr<AdSimulation> sim)
    : sim_(std::move(sim)) {}

// The ad counts only while the fill epoch is the one it was filled in. showAd asks this rather
// than ready_, as the epoch may have moved since the last update.
bool SimulatedAutoInterstitialNetwork::holdsAd() const { return ready_ && filledEpoch_ == sim_->fillEpoch(); }

AutoAdHandle SimulatedAutoInterstitialNetwork::showAd(AutoAdType type, const std::string& tag) {
    if (!holdsAd()) {
        logInfo("ads: ", kName, " has no ad ready; nothing shown");
        return {0, AutoAdHandle::Status::NotReady};
    }
    AdCardContent content{kName, kindOf(type), tag.empty() ? "" : "Tag: " + tag, ""};
    if (!sim_->openCard(content, [] { logInfo("ads: ", kName, " ad closed"); })) {
        logWarning("ads: another ad is on the screen; ", kName, " shows nothing");
        return {0, AutoAdHandle::Status::Busy};
    }
    // Reached only once the card is open, so a Busy answer keeps the ad and takes no id.
    ready_ = false;
    return {sim_->nextAdId(), AutoAdHandle::Status::Shown};
}

void SimulatedAutoInterstitialNetwork::update(double) {
    if (ready_ && !holdsAd()) ready_ = false;  // fill was turned off
    if (ready_) return;
    const double now = sim_->now();
    if (!loading_) {
        loading_ = true;
        loadDoneAt_ = now + adsim::kLoadSeconds;
        return;
    }
    // loading_ stays true through a failed fill; only the deadline moves on by kRetrySeconds, so
    // the next attempt needs no new load.
    if (now < loadDoneAt_) return;
    if (sim_->canFill()) {
        loading_ = false;
        ready_ = true;
        filledEpoch_ = sim_->fillEpoch();
    } else {
        loadDoneAt_ = now + adsim::kRetrySeconds;
    }
}

}  // namespace sp
