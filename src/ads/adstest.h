// The ad facade: one long-lived object over the four ad networks. Screens and the mission
// controller reach it through Instance() and never talk to a network themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StaticState.h"

namespace sp {

class DisplayInterstitial;

class adstest : public Component {
public:
    /// The single facade, or nullptr before the first one was created (or after it was removed).
    static adstest* Instance();

    // Account ids, from the publisher settings file.
    std::string DisplayBannerId;
    std::string DisplayInterstitialId;
    std::string VideoGameId;
    std::string DisplayAppId;
    static constexpr const char* RewardedPlacementId = "rewardedVideo";

    void awake() override;
    void onDestroy() override;

    void InitializeDisplayAds();
    void InitializeVideoAds(bool testmode);
    void ShowDisplayBanner();
    void HideDisplayBanner();
    void LoadDisplayInterstitial();
    /// Shows the loaded interstitial, or starts loading one; never both.
    void ShowDisplayInterstitial();
    /// Waits until a video ad is ready, then shows it. Start it on one of the caller's components.
    Routine ShowVideoAd();
    /// Waits until the video network is initialised, then shows the rewarded video and reports its
    /// result (failed 0, skipped 1, finished 2) to callBack on the main loop.
    Routine ShowRewardedAd(std::function<void(int)> callBack);
    void ShowAutoInterstitial();
    void PrepareCachedInterstitial();
    void ShowCachedInterstitial();

private:
    std::shared_ptr<DisplayInterstitial> interstitial;

    static Ref<adstest> _instance;
    static StaticReset resetStatics;
};

}  // namespace sp
