#include "ads/adstest.h"

#include <utility>

#include "ids/GameIds.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticState.h"

namespace sp {

Ref<adstest> adstest::_instance;
StaticReset adstest::resetStatics{[] { _instance = nullptr; }};

namespace {

// The networks, or nullptr (logged once per operation) on an engine without them.
AdNetworks* networks(Engine& engine, const char* operation) {
    AdNetworks* ads = AdNetworks::of(engine);
    if (!ads)
        engine.reportOnce(concat("adstest.noNetworks:", operation),
                          concat("adstest.", operation, ": the ad networks are not running; nothing done"));
    return ads;
}

// Personalised ads only after the player said yes; unanswered counts as no. Read at every call,
// since the answer can come while the game runs.
bool personalized(Engine& engine) {
    const PrefStore& prefs = engine.prefs();
    return prefs.getInt(ids::kConscentToggle) == 1 && prefs.getInt(ids::kUserBasedAds) == 1;
}

// The routines take the engine, not the facade: they run on the caller's component and must not
// reach into a facade that may have gone before them.
Routine videoAdRoutine(Engine& engine) {
    // Polls once a frame with no time limit. The networks are fetched anew after each wait, since
    // a pointer kept across frames could outlive them.
    for (;;) {
        AdNetworks* ads = networks(engine, "ShowVideoAd");
        if (!ads) co_return;
        if (ads->video().isReady()) {
            ads->video().show();
            // The routine ends one frame after show(), not in the same frame.
            co_await wait::frame();
            co_return;
        }
        co_await wait::frame();
    }
}

Routine rewardedAdRoutine(Engine& engine, std::function<void(int)> callBack) {
    ShowOptions options;
    // The lambda owns the callback, because the result can arrive after this routine has finished.
    // An empty function is allowed and simply not called.
    options.resultCallback = [callBack = std::move(callBack)](VideoShowResult result) {
        if (callBack) callBack(static_cast<int>(result));
    };
    for (;;) {
        AdNetworks* ads = networks(engine, "ShowRewardedAd");
        // Ending here reports no result, so a caller must not count on callBack to learn that the
        // wait is over.
        if (!ads) co_return;
        if (ads->video().isInitialized()) {
            ads->video().show(adstest::RewardedPlacementId, options);
            co_return;
        }
        co_await wait::frame();
    }
}

}  // namespace

adstest* adstest::Instance() {
    if (adstest* cached = _instance.get()) return cached;
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    // Covers calls made before awake() has registered the facade, and calls after the registered
    // one has gone. A failed search leaves the reference null, so the next call searches again.
    _instance = engine->findObjectOfType<adstest>();
    return _instance.get();
}

void adstest::awake() {
    adstest* existing = _instance.get();
    if (existing && existing != this) {
        // A second facade takes its whole object with it, not just this component, and leaves the
        // registered one untouched.
        engine().destroy(object());
        return;
    }
    adstest* found = engine().findObjectOfType<adstest>();
    // The search may return another facade than this one, which then becomes the shared one; if it
    // finds none, this one takes the place.
    _instance = found ? found : this;
    engine().dontDestroyOnLoad(_instance->object());
}

void adstest::onDestroy() {
    // A duplicate removed by awake() also ends up here, so the test keeps it from clearing the
    // reference to the surviving facade.
    if (_instance.get() == this) _instance = nullptr;
}

void adstest::InitializeDisplayAds() {
    if (AdNetworks* ads = networks(engine(), "InitializeDisplayAds"))
        ads->display().initialize(DisplayAppId, RequestOptions{personalized(engine())});
}

void adstest::InitializeVideoAds(bool testmode) {
    if (AdNetworks* ads = networks(engine(), "InitializeVideoAds"))
        ads->video().initialize(VideoGameId, testmode, RequestOptions{personalized(engine())});
}

// The game never shows a banner; the hooks stay for controls bound in scenes.
void adstest::ShowDisplayBanner() {}

void adstest::HideDisplayBanner() {}

void adstest::LoadDisplayInterstitial() {
    AdNetworks* ads = networks(engine(), "LoadDisplayInterstitial");
    if (!ads) return;
    // The member keeps the new interstitial alive between this load and the later call that shows
    // it; an earlier one is let go.
    interstitial = ads->display().createInterstitial(DisplayInterstitialId);
    if (!interstitial) {
        logWarning("adstest.LoadDisplayInterstitial: the display network gave no interstitial");
        return;
    }
    interstitial->load(AdRequest{personalized(engine())});
}

void adstest::ShowDisplayInterstitial() {
    // Checked first even when an interstitial is already loaded: without the networks nothing is
    // shown.
    if (!networks(engine(), "ShowDisplayInterstitial")) return;
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        LoadDisplayInterstitial();
}

Routine adstest::ShowVideoAd() { return videoAdRoutine(engine()); }

Routine adstest::ShowRewardedAd(std::function<void(int)> callBack) {
    return rewardedAdRoutine(engine(), std::move(callBack));
}

void adstest::ShowAutoInterstitial() {
    if (AdNetworks* ads = networks(engine(), "ShowAutoInterstitial"))
        (void)ads->autoInterstitial().showAd(AutoAdType::Automatic);
}

void adstest::PrepareCachedInterstitial() {
    if (AdNetworks* ads = networks(engine(), "PrepareCachedInterstitial")) ads->cachedInterstitial().cacheInterstitial();
}

void adstest::ShowCachedInterstitial() {
    if (AdNetworks* ads = networks(engine(), "ShowCachedInterstitial")) ads->cachedInterstitial().showInterstitial();
}

}  // namespace sp
