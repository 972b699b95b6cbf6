// The game's ad network clients, owned by one engine system: four clients (simulated unless an
// adapter is given), the call record, the publisher's ids, the frequency cap and the QA controls.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/adnet/AdCalls.h"
#include "platform/adnet/AutoInterstitialNetwork.h"
#include "platform/adnet/CachedInterstitialNetwork.h"
#include "platform/adnet/DisplayAdNetwork.h"
#include "platform/adnet/PublisherSettings.h"
#include "platform/adnet/VideoAdNetwork.h"
#include "platform/engine/System.h"

namespace sp {

class AdSimulation;
class FullScreenCap;
class MainLoopQueue;
class GuardedDisplayAdNetwork;
class GuardedVideoAdNetwork;
class GuardedAutoInterstitialNetwork;
class GuardedCachedInterstitialNetwork;

/// Real network adapters; each one left empty is simulated.
struct AdBackends {
    std::unique_ptr<DisplayAdNetwork> display;
    std::unique_ptr<VideoAdNetwork> video;
    std::unique_ptr<AutoInterstitialNetwork> autoInterstitial;
    std::unique_ptr<CachedInterstitialNetwork> cachedInterstitial;
};

class AdNetworks : public System {
public:
    AdNetworks(Engine& engine, PublisherSettings publisher, AdBackends backends = {});
    ~AdNetworks() override;

    /// The engine's ad networks, or nullptr when addAdNetworks was not called.
    static AdNetworks* of(const Engine& engine);

    // The clients the game calls. Every call is recorded in calls().
    DisplayAdNetwork& display();
    VideoAdNetwork& video();
    /// The network's single instance.
    AutoInterstitialNetwork& autoInterstitial();
    CachedInterstitialNetwork& cachedInterstitial();

    /// The ids read from the publisher settings file at start.
    const PublisherSettings& publisher() const { return publisher_; }
    AdCalls& calls() { return *calls_; }

    // QA controls of the simulated networks.
    /// Off: no ad fills and every ad filled so far is dropped; on: requests fill again.
    void setFill(bool on);
    bool fill() const;
    /// 0 failed, 1 skipped, 2 finished: the result of the next rewarded video that plays to its
    /// end (closing it early still gives skipped; 0 fails it before a card shows). Later ones
    /// finish again. False (and a log line) for anything else.
    bool setNextVideoResult(int result);
    /// A simulated ad card covers the screen.
    bool cardShowing() const;

    /// The frequency cap: an unrewarded full-screen ad (interstitial or plain video) is skipped,
    /// with a log line, sooner than this many seconds of the networks' clock after the last
    /// full-screen ad of any kind. From the publisher settings; 0 lets every ad through.
    double fullscreenMinInterval() const;
    /// False (and a log line) outside 0..86400 s; for QA and tests.
    bool setFullscreenMinInterval(double seconds);
    /// Full-screen ads that went up, and shows the cap held back, since start.
    int fullscreenShown() const;
    int fullscreenCapped() const;
    /// Seconds since the last full-screen ad went up; empty before the first.
    std::optional<double> secondsSinceFullscreen() const;

    /// Ticks the networks on real time, so ads load and videos play on while the game is paused,
    /// then delivers the results due once the app's pause is over.
    void beginFrame() override;

private:
    Engine& engine_;
    PublisherSettings publisher_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<MainLoopQueue> queue_;
    std::shared_ptr<AdSimulation> sim_;
    std::shared_ptr<FullScreenCap> cap_;
    AdBackends backends_;
    std::unique_ptr<GuardedDisplayAdNetwork> display_;
    std::unique_ptr<GuardedVideoAdNetwork> video_;
    std::unique_ptr<GuardedAutoInterstitialNetwork> auto_;
    std::unique_ptr<GuardedCachedInterstitialNetwork> cached_;
};

/// Reads the publisher settings at publisherPath (empty: publisher.ini beside the default
/// preference store) and adds the AdNetworks system with simulated networks. A second call is
/// logged and changes nothing.
void addAdNetworks(Engine& engine, const std::string& publisherPath);

}  // namespace sp
