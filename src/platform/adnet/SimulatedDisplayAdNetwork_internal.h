// The simulated display network: interstitials that fill a moment after they are asked for when
// the game is online and fill is on, and show as an ad card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/AdSimulation_internal.h"
#include "platform/adnet/DisplayAdNetwork.h"

namespace sp {

class SimulatedInterstitial : public DisplayInterstitial {
public:
    SimulatedInterstitial(std::weak_ptr<AdSimulation> sim, std::string unitId);

    void load(const AdRequest& request) override;
    bool isLoaded() const override;
    void show() override;

    /// Completes a load whose time has come.
    void update();

private:
    enum class State { Empty, Loading, Loaded, Shown };

    std::weak_ptr<AdSimulation> sim_;
    std::string unitId_;
    State state_ = State::Empty;
    AdRequest request_;
    double readyAt_ = 0.0;
    uint64_t filledEpoch_ = 0;
};

class SimulatedDisplayAdNetwork : public DisplayAdNetwork {
public:
    explicit SimulatedDisplayAdNetwork(std::shared_ptr<AdSimulation> sim);

    void initialize(const std::string& appId, const RequestOptions& options) override;
    std::shared_ptr<DisplayInterstitial> createInterstitial(const std::string& unitId) override;
    void update(double realSeconds) override;

private:
    std::shared_ptr<AdSimulation> sim_;
    // The caller owns its interstitials; dropped ones fall out of this list.
    std::vector<std::weak_ptr<SimulatedInterstitial>> interstitials_;
    bool initialized_ = false;
};

}  // namespace sp
