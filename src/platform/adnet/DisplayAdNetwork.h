// The display network: initialisation, full-screen interstitials, and banner hooks.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/AdTypes.h"

namespace sp {

/// One full-screen ad. Loads in the background; shows once.
class DisplayInterstitial {
public:
    virtual ~DisplayInterstitial() = default;
    /// Starts loading; returns at once. A load while one runs or while an ad waits to be shown is
    /// ignored (and logged).
    virtual void load(const AdRequest& request) = 0;
    /// True for a loaded ad that has not been shown yet.
    virtual bool isLoaded() const = 0;
    /// Puts the loaded ad full screen over the game; without one, logs and does nothing.
    virtual void show() = 0;
};

class DisplayAdNetwork {
public:
    virtual ~DisplayAdNetwork() = default;
    /// Returns at once; may be called again (the latest options apply from then on).
    virtual void initialize(const std::string& appId, const RequestOptions& options) = 0;
    /// A new, unloaded interstitial for the unit id. The caller owns it; dropping it drops the ad.
    virtual std::shared_ptr<DisplayInterstitial> createInterstitial(const std::string& unitId) = 0;

    // Banner hooks: the game never shows a banner, so a backend may leave them empty.
    virtual void createBanner(const std::string& unitId) { (void)unitId; }
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void destroyBanner() {}

    /// Called once per frame on the main loop with the seconds of real time since the last call.
    virtual void update(double realSeconds) { (void)realSeconds; }
};

}  // namespace sp
