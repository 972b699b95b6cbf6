#include "platform/adnet/GuardedClients_internal.h"

#include "platform/engine/Log.h"

namespace sp {
namespace {

// Leaves the default place out of the recorded text, comparing by content rather than by pointer.
// The default placement gives "VideoAdNetwork.isReady"; a placement "bonus" gives
// "VideoAdNetwork.isReady:bonus".
std::string withPlace(const char* call, const std::string& place, const char* defaultPlace) {
    return place == defaultPlace ? std::string(call) : concat(call, ":", place);
}

}  // namespace

// ---------------------------------------------------------------- display

GuardedInterstitial::GuardedInterstitial(std::shared_ptr<DisplayInterstitial> inner, std::shared_ptr<AdCalls> calls,
                                         std::shared_ptr<FullScreenCap> cap)
    : inner_(std::move(inner)), calls_(std::move(calls)), cap_(std::move(cap)) {}

// The record carries the consent of this request, which may differ from the options given to
// initialize. Without an inner ad the call is still recorded, then dropped.
void GuardedInterstitial::load(const AdRequest& request) {
    calls_->record(concat("DisplayAdNetwork.Interstitial.load", AdCalls::consentSuffix(request.personalized)));
    if (inner_) inner_->load(request);
}

bool GuardedInterstitial::isLoaded() const {
    calls_->record("DisplayAdNetwork.Interstitial.isLoaded");
    // With no inner ad the answer is false, so a caller that waits for a loaded ad before show()
    // needs no null check of its own.
    return inner_ && inner_->isLoaded();
}

void GuardedInterstitial::show() {
    calls_->record("DisplayAdNetwork.Interstitial.show");
    if (!inner_) return;
    const bool ready = inner_->isLoaded();
    if (ready && !cap_->allows("DisplayAdNetwork interstitial")) return;
    inner_->show();
    // A shown ad is loaded no more; one that stays loaded did not go up.
    if (ready && !inner_->isLoaded()) cap_->shown();
}

GuardedDisplayAdNetwork::GuardedDisplayAdNetwork(DisplayAdNetwork& inner, std::shared_ptr<AdCalls> calls,
                                                 std::shared_ptr<FullScreenCap> cap)
    : inner_(inner), calls_(std::move(calls)), cap_(std::move(cap)) {}

void GuardedDisplayAdNetwork::initialize(const std::string& appId, const RequestOptions& options) {
    calls_->record(concat("DisplayAdNetwork.initialize", AdCalls::consentSuffix(options.personalized)));
    inner_.initialize(appId, options);
}

std::shared_ptr<DisplayInterstitial> GuardedDisplayAdNetwork::createInterstitial(const std::string& unitId) {
    calls_->record("DisplayAdNetwork.createInterstitial");
    auto inner = inner_.createInterstitial(unitId);
    if (!inner) logWarning("ads: DisplayAdNetwork gave no interstitial for '", unitId, "'; it will never load");
    return std::make_shared<GuardedInterstitial>(std::move(inner), calls_, cap_);
}

void GuardedDisplayAdNetwork::createBanner(const std::string& unitId) {
    calls_->record("DisplayAdNetwork.createBanner");
    inner_.createBanner(unitId);
}

void GuardedDisplayAdNetwork::showBanner() {
    calls_->record("DisplayAdNetwork.showBanner");
    inner_.showBanner();
}

void GuardedDisplayAdNetwork::hideBanner() {
    calls_->record("DisplayAdNetwork.hideBanner");
    inner_.hideBanner();
}

void GuardedDisplayAdNetwork::destroyBanner() {
    calls_->record("DisplayAdNetwork.destroyBanner");
    inner_.destroyBanner();
}

// ---------------------------------------------------------------- video

GuardedVideoAdNetwork::GuardedVideoAdNetwork(VideoAdNetwork& inner, std::shared_ptr<AdCalls> calls,
                                             std::shared_ptr<MainLoopQueue> queue, std::shared_ptr<FullScreenCap> cap)
    : inner_(inner), calls_(std::move(calls)), queue_(std::move(queue)), cap_(std::move(cap)) {}

void GuardedVideoAdNetwork::initialize(const std::string& gameId, bool testMode, const RequestOptions& options) {
    // Both suffixes go on the one recorded call: test mode adds ":testMode" directly after the
    // name, and the consent suffix follows it.
    calls_->record(concat("VideoAdNetwork.initialize", testMode ? ":testMode" : "",
                          AdCalls::consentSuffix(options.personalized)));
    inner_.initialize(gameId, testMode, options);
}

bool GuardedVideoAdNetwork::isInitialized() const {
    calls_->record("VideoAdNetwork.isInitialized");
    return inner_.isInitialized();
}

bool GuardedVideoAdNetwork::isReady(const std::string& placement) const {
    calls_->record(withPlace("VideoAdNetwork.isReady", placement, kDefaultPlacement));
    return inner_.isReady(placement);
}

void GuardedVideoAdNetwork::show(const std::string& placement, const ShowOptions& options) {
    calls_->record(withPlace("VideoAdNetwork.show", placement, kDefaultPlacement));
    const bool rewarded = static_cast<bool>(options.resultCallback);
    const bool ready = inner_.isReady(placement);
    if (ready && !rewarded && !cap_->allows(concat("VideoAdNetwork video '", placement, "'").c_str())) return;
    ShowOptions passed;
    if (options.resultCallback) {
        // Backends may answer inside show() or from their own threads; the game's callback changes
        // the time scale and the screen, so it only ever runs from the queue, and only once.
        auto delivered = std::make_shared<bool>(false);  // touched on the main loop only
        passed.resultCallback = [queue = queue_, callback = options.resultCallback, delivered,
                                 placement](VideoShowResult r) {
            queue->post([callback, delivered, placement, r] {
                if (*delivered) {
                    logWarning("ads: VideoAdNetwork reported '", placement, "' again; only the first result counts");
                    return;
                }
                *delivered = true;
                VideoShowResult checked = r;
                if (!videoShowResultFromInt(static_cast<int>(r), checked)) {
                    logError("ads: VideoAdNetwork reported result ", static_cast<int>(r), " for '", placement,
                             "'; passed on as failed");
                    checked = VideoShowResult::Failed;
                }
                callback(checked);
            });
        };
    }
    inner_.show(placement, passed);
    if (ready && !inner_.isReady(placement)) cap_->shown();
}

// ---------------------------------------------------------------- auto and cached interstitials

GuardedAutoInterstitialNetwork::GuardedAutoInterstitialNetwork(AutoInterstitialNetwork& inner,
                                                               std::shared_ptr<AdCalls> calls,
                                                               std::shared_ptr<FullScreenCap> cap)
    : inner_(inner), calls_(std::move(calls)), cap_(std::move(cap)) {}

AutoAdHandle GuardedAutoInterstitialNetwork::showAd(AutoAdType type, const std::string& tag) {
    if (type == AutoAdType::Automatic && tag.empty())
        calls_->record("AutoInterstitialNetwork.showAd");
    else
        calls_->record(concat("AutoInterstitialNetwork.showAd:", static_cast<int>(type), ":", tag));
    if (!cap_->allows("AutoInterstitialNetwork ad")) return {0, AutoAdHandle::Status::NotReady};
    const AutoAdHandle shown = inner_.showAd(type, tag);
    if (shown.status == AutoAdHandle::Status::Shown) cap_->shown();
    return shown;
}

GuardedCachedInterstitialNetwork::GuardedCachedInterstitialNetwork(CachedInterstitialNetwork& inner,
                                                                   std::shared_ptr<AdCalls> calls,
                                                                   std::shared_ptr<FullScreenCap> cap)
    : inner_(inner), calls_(std::move(calls)), cap_(std::move(cap)) {}

void GuardedCachedInterstitialNetwork::cacheInterstitial(const std::string& location) {
    calls_->record(withPlace("CachedInterstitialNetwork.cacheInterstitial", location, kDefaultLocation));
    inner_.cacheInterstitial(location);
}

void GuardedCachedInterstitialNetwork::showInterstitial(const std::string& location) {
    calls_->record(withPlace("CachedInterstitialNetwork.showInterstitial", location, kDefaultLocation));
    const bool ready = inner_.hasInterstitial(location);
    if (ready && !cap_->allows(concat("CachedInterstitialNetwork interstitial at '", location, "'").c_str())) return;
    inner_.showInterstitial(location);
    if (ready && !inner_.hasInterstitial(location)) cap_->shown();
}

bool GuardedCachedInterstitialNetwork::hasInterstitial(const std::string& location) const {
    calls_->record(withPlace("CachedInterstitialNetwork.hasInterstitial", location, kDefaultLocation));
    return inner_.hasInterstitial(location);
}

}  // namespace sp
