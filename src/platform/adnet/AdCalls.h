// Keeps every call the game makes to the ad network clients, as stable strings, for tests and the
// drive protocol's "ads" command.
//
// A call reads "<Client>.<operation>", or "DisplayAdNetwork.Interstitial.<operation>" for calls on
// an interstitial. Arguments that tell calls apart follow after a colon when they differ from the
// defaults, and a call that builds a request or options ends with "(personalized)" or
// "(nonPersonalized)":
//   DisplayAdNetwork.initialize(nonPersonalized)
//   DisplayAdNetwork.createInterstitial
//   DisplayAdNetwork.Interstitial.load(personalized)
//   DisplayAdNetwork.Interstitial.isLoaded | .show
//   DisplayAdNetwork.createBanner | .showBanner | .hideBanner | .destroyBanner
//   VideoAdNetwork.initialize(nonPersonalized), VideoAdNetwork.initialize:testMode(personalized)
//   VideoAdNetwork.isInitialized
//   VideoAdNetwork.isReady, VideoAdNetwork.isReady:<placement>
//   VideoAdNetwork.show, VideoAdNetwork.show:<placement>
//   AutoInterstitialNetwork.showAd, AutoInterstitialNetwork.showAd:<type number>:<tag>
//   CachedInterstitialNetwork.cacheInterstitial | .showInterstitial | .hasInterstitial, each
//   with :<location> when not the default one
// Ids (app, unit, game) are never recorded: they are account settings, not behaviour.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace sp {

/// Main loop only, like the calls it records.
class AdCalls {
public:
    /// Oldest calls are dropped past this many (a routine polling every frame fills it in minutes).
    static constexpr size_t kMaxKept = 10000;

    void record(std::string call);
    /// The calls since the last take(), oldest first, and forgets them.
    std::vector<std::string> take();
    /// The calls since the last take(), without forgetting them.
    std::vector<std::string> peek() const;

    /// "(personalized)" or "(nonPersonalized)".
    static const char* consentSuffix(bool personalized);

private:
    std::deque<std::string> calls_;
    size_t dropped_ = 0;
};

}  // namespace sp
