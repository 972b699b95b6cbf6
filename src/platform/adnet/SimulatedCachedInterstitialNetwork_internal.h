// The simulated network that caches one interstitial per location when asked, and shows it later.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/adnet/AdSimulation_internal.h"
#include "platform/adnet/CachedInterstitialNetwork.h"

namespace sp {

class SimulatedCachedInterstitialNetwork : public CachedInterstitialNetwork {
public:
    explicit SimulatedCachedInterstitialNetwork(std::shared_ptr<AdSimulation> sim);

    void cacheInterstitial(const std::string& location = kDefaultLocation) override;
    void showInterstitial(const std::string& location = kDefaultLocation) override;
    bool hasInterstitial(const std::string& location = kDefaultLocation) const override;
    void update(double realSeconds) override;

private:
    // A slot is either loading, with loadDoneAt as its deadline, or cached, with filledEpoch
    // telling which fill epoch the ad belongs to. One that is neither is removed by the next
    // update.
    struct Slot {
        bool loading = false;
        double loadDoneAt = 0.0;
        bool cached = false;
        uint64_t filledEpoch = 0;
    };

    std::shared_ptr<AdSimulation> sim_;
    // Keyed by the exact location name; a location without an entry has nothing loading or cached.
    std::map<std::string, Slot> slots_;
};

}  // namespace sp
