// The network that caches an interstitial per named location and shows it on request.
#pragma once

#include <string>

namespace sp {

class CachedInterstitialNetwork {
public:
    static constexpr const char* kDefaultLocation = "Default";

    virtual ~CachedInterstitialNetwork() = default;
    /// Starts caching at the location; returns at once. Needs no initialisation.
    virtual void cacheInterstitial(const std::string& location = kDefaultLocation) = 0;
    /// Shows the cached ad and empties the location; without one, logs and does nothing.
    virtual void showInterstitial(const std::string& location = kDefaultLocation) = 0;
    virtual bool hasInterstitial(const std::string& location = kDefaultLocation) const = 0;

    /// Called once per frame on the main loop with the seconds of real time since the last call.
    virtual void update(double realSeconds) { (void)realSeconds; }
};

}  // namespace sp
