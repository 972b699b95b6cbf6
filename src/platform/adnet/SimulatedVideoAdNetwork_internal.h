// The simulated video network: initialises a moment after it is asked, keeps one video ready for
// every placement when online and filled, and plays it as a card with a countdown. It may call a
// result callback inside show(); AdNetworks hands every result to the main loop for a later frame.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/AdSimulation_internal.h"
#include "platform/adnet/VideoAdNetwork.h"

namespace sp {

class SimulatedVideoAdNetwork : public VideoAdNetwork {
public:
    explicit SimulatedVideoAdNetwork(std::shared_ptr<AdSimulation> sim);
    ~SimulatedVideoAdNetwork() override;

    void initialize(const std::string& gameId, bool testMode, const RequestOptions& options) override;
    bool isInitialized() const override;
    bool isReady(const std::string& placement = kDefaultPlacement) const override;
    void show(const std::string& placement = kDefaultPlacement, const ShowOptions& options = {}) override;
    void update(double realSeconds) override;

private:
    enum class Init { No, Running, Done };
    struct Playing {
        bool active = false;
        std::string placement;
        double endsAt = 0.0;
        VideoShowResult atEnd = VideoShowResult::Finished;
        std::function<void(VideoShowResult)> callback;
    };

    bool filled() const;
    void startLoad();
    void closed();
    static void report(const std::function<void(VideoShowResult)>& callback, VideoShowResult r);

    std::shared_ptr<AdSimulation> sim_;
    Init init_ = Init::No;
    double initDoneAt_ = 0.0;
    std::string gameId_;
    bool testMode_ = false;
    RequestOptions options_;
    // One video serves every placement: the game asks for a placement only once the network is up.
    bool loading_ = false;
    double loadDoneAt_ = 0.0;
    bool ready_ = false;
    uint64_t filledEpoch_ = 0;
    Playing playing_;
};

}  // namespace sp
