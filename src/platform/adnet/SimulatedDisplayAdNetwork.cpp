#include "platform/adnet/SimulatedDisplayAdNetwork_internal.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace sp {
namespace {
constexpr const char* kName = "DisplayAdNetwork";
}

SimulatedInterstitial::SimulatedInterstitial(std::weak_ptr<AdSimulation> sim, std::string unitId)
    : sim_(std::move(sim)), unitId_(std::move(unitId)) {}

void SimulatedInterstitial::load(const AdRequest& request) {
    const auto sim = sim_.lock();
    // An ad can outlive the simulation, because it holds it weakly; its methods then do nothing
    // and isLoaded is false.
    if (!sim) return;
    // Asks isLoaded() instead of testing for State::Loaded, so an ad whose fill epoch has passed
    // can be replaced by a new load.
    if (state_ == State::Loading || isLoaded()) {
        logWarning("ads: ", kName, " interstitial '", unitId_, "' is ", state_ == State::Loading ? "loading" : "loaded",
                   " already; load ignored");
        return;
    }
    if (!sim->online()) {
        // The request never leaves the device.
        state_ = State::Empty;
        logInfo("ads: ", kName, " interstitial '", unitId_, "' failed to load: no internet connection");
        return;
    }
    // Kept beyond the load because show() labels the card by the consent this ad was requested
    // with.
    request_ = request;
    state_ = State::Loading;
    readyAt_ = sim->now() + adsim::kLoadSeconds;
}

void SimulatedInterstitial::update() {
    const auto sim = sim_.lock();
    if (!sim || state_ != State::Loading || sim->now() < readyAt_) return;
    if (!sim->canFill()) {
        state_ = State::Empty;
        logInfo("ads: ", kName, " interstitial '", unitId_,
                "' failed to load: ", sim->online() ? "no fill" : "no internet connection");
        return;
    }
    state_ = State::Loaded;
    filledEpoch_ = sim->fillEpoch();
}

bool SimulatedInterstitial::isLoaded() const {
    const auto sim = sim_.lock();
    return sim && state_ == State::Loaded && filledEpoch_ == sim->fillEpoch();
}

void SimulatedInterstitial::show() {
    const auto sim = sim_.lock();
    if (!sim) return;
    if (!isLoaded()) {
        logWarning("ads: ", kName, " interstitial '", unitId_, "' is not loaded; nothing shown");
        return;
    }
    AdCardContent content{kName, "Interstitial", request_.personalized ? "Personalised" : "Non-personalised", ""};
    // The close callback gets its own copy of the id rather than this, since the owner may drop
    // the ad while its card is still open.
    const std::string unit = unitId_;
    if (!sim->openCard(content, [unit] { logInfo("ads: ", kName, " interstitial '", unit, "' closed"); })) {
        logWarning("ads: another ad is on the screen; ", kName, " interstitial '", unitId_, "' stays loaded");
        return;
    }
    state_ = State::Shown;
}

SimulatedDisplayAdNetwork::SimulatedDisplayAdNetwork(std::shared_ptr<AdSimulation> sim) : sim_(std::move(sim)) {}

void SimulatedDisplayAdNetwork::initialize(const std::string& appId, const RequestOptions& options) {
    // Logged on the first call at most. The flag serves this message alone; creating and loading
    // ads does not depend on it.
    if (!initialized_ && appId.empty()) logInfo("ads: ", kName, " runs without an app id (simulated)");
    initialized_ = true;
    (void)options;  // the simulated network takes consent per request
}

std::shared_ptr<DisplayInterstitial> SimulatedDisplayAdNetwork::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<SimulatedInterstitial>(sim_, unitId);
    // Converts to a weak reference, so the list does not keep the ad alive once the caller lets
    // go.
    interstitials_.push_back(ad);
    return ad;
}

void SimulatedDisplayAdNetwork::update(double) {
    // Clears out dropped ads first, so the list does not grow with each interstitial ever made.
    std::erase_if(interstitials_, [](const std::weak_ptr<SimulatedInterstitial>& w) { return w.expired(); });
    for (const auto& w : interstitials_)
        if (auto ad = w.lock()) ad->update();
}

}  // namespace sp
