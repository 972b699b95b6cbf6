// The simulated network that prepares its interstitial by itself, from its first frame on, and
// shows it at once when asked.
#pragma once

#include <memory>

#include "platform/adnet/AdSimulation_internal.h"
#include "platform/adnet/AutoInterstitialNetwork.h"

namespace sp {

class SimulatedAutoInterstitialNetwork : public AutoInterstitialNetwork {
public:
    explicit SimulatedAutoInterstitialNetwork(std::shared_ptr<AdSimulation> sim);

    AutoAdHandle showAd(AutoAdType type = AutoAdType::Automatic, const std::string& tag = "") override;
    void update(double realSeconds) override;
    /// An ad is held ready (for tests; the game only calls showAd).
    bool holdsAd() const;

private:
    std::shared_ptr<AdSimulation> sim_;
    bool loading_ = false;
    double loadDoneAt_ = 0.0;
    bool ready_ = false;
    uint64_t filledEpoch_ = 0;
};

}  // namespace sp
