// What the simulated networks share: a real-time clock, the network state they look at, the QA
// controls and the one ad card that may be up at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/adnet/AdCard.h"
#include "platform/adnet/AdTypes.h"
#include "platform/engine/Ref.h"

namespace sp {

class Engine;

namespace adsim {
/// Seconds of real time an ad request takes to come back.
inline constexpr double kLoadSeconds = 1.0;
/// Seconds of real time the video network takes to initialise.
inline constexpr double kInitSeconds = 0.5;
/// Seconds of real time between tries of networks that prepare ads by themselves.
inline constexpr double kRetrySeconds = 2.0;
/// Length of a simulated video, in seconds of real time.
inline constexpr double kVideoSeconds = 5.0;
/// Seconds of real time the system's reachability is trusted for; reading it means reading a file.
inline constexpr double kReachabilitySeconds = 1.0;
}  // namespace adsim

class AdSimulation {
public:
    explicit AdSimulation(Engine& engine);
    ~AdSimulation();
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    Engine& engine() const { return engine_; }
    /// Seconds of real time the networks have run; the game's time scale does not touch it.
    double now() const { return now_; }
    void advance(double realSeconds);

    /// An override of the app's reachability (tests, the drive protocol, --offline) counts at once.
    bool online() const;
    bool fill() const { return fill_; }
    /// Off also drops every ad filled so far, so nothing is ready from then on.
    void setFill(bool on);
    /// Changes each time fill is turned off; a filled ad is good while this matches its own.
    uint64_t fillEpoch() const { return fillEpoch_; }
    /// An ad request completing now would be filled.
    bool canFill() const { return fill_ && online(); }

    /// For the next rewarded video that plays; false (and a log line) outside 0..2.
    bool setNextVideoResult(int result);
    /// The result for a rewarded video that starts now; later ones get finished again.
    VideoShowResult takeNextVideoResult();

    /// Opens the card, or gives nullptr while another one is up.
    AdCard* openCard(const AdCardContent& content, std::function<void()> onClosed);
    bool cardShowing() const;
    AdCard* card() const;

    uint64_t nextAdId() { return ++lastAdId_; }

private:
    Engine& engine_;
    double now_ = 0.0;
    bool fill_ = true;
    uint64_t fillEpoch_ = 0;
    VideoShowResult nextResult_ = VideoShowResult::Finished;
    Ref<AdCard> card_;
    uint64_t lastAdId_ = 0;
    mutable bool systemOnline_ = false;
    mutable double systemCheckedAt_ = -1.0;  // never
};

}  // namespace sp
