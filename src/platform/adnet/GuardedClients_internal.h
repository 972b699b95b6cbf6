// What the game holds instead of a backend: each call is recorded, then passed on; video results
// are handed to the main loop for a later frame and delivered once, whatever the backend does.
// Unrewarded full-screen shows go through the frequency cap: a held-back show reaches no backend
// and answers as a network with nothing to show would.
#pragma once

#include <memory>
#include <string>

#include "platform/adnet/AdCalls.h"
#include "platform/adnet/AutoInterstitialNetwork.h"
#include "platform/adnet/CachedInterstitialNetwork.h"
#include "platform/adnet/DisplayAdNetwork.h"
#include "platform/adnet/FullScreenCap_internal.h"
#include "platform/adnet/MainLoopQueue.h"
#include "platform/adnet/VideoAdNetwork.h"

namespace sp {

class GuardedInterstitial : public DisplayInterstitial {
public:
    GuardedInterstitial(std::shared_ptr<DisplayInterstitial> inner, std::shared_ptr<AdCalls> calls,
                        std::shared_ptr<FullScreenCap> cap);
    void load(const AdRequest& request) override;
    bool isLoaded() const override;
    /// A capped show leaves the ad loaded for a later one.
    void show() override;

private:
    std::shared_ptr<DisplayInterstitial> inner_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<FullScreenCap> cap_;
};

class GuardedDisplayAdNetwork : public DisplayAdNetwork {
public:
    GuardedDisplayAdNetwork(DisplayAdNetwork& inner, std::shared_ptr<AdCalls> calls, std::shared_ptr<FullScreenCap> cap);
    void initialize(const std::string& appId, const RequestOptions& options) override;
    std::shared_ptr<DisplayInterstitial> createInterstitial(const std::string& unitId) override;
    void createBanner(const std::string& unitId) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;

private:
    DisplayAdNetwork& inner_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<FullScreenCap> cap_;
};

class GuardedVideoAdNetwork : public VideoAdNetwork {
public:
    GuardedVideoAdNetwork(VideoAdNetwork& inner, std::shared_ptr<AdCalls> calls, std::shared_ptr<MainLoopQueue> queue,
                          std::shared_ptr<FullScreenCap> cap);
    void initialize(const std::string& gameId, bool testMode, const RequestOptions& options) override;
    bool isInitialized() const override;
    bool isReady(const std::string& placement = kDefaultPlacement) const override;
    /// A show with a result callback is a rewarded video: the player asked for it, so it is never
    /// capped. A capped plain video is skipped and stays ready.
    void show(const std::string& placement = kDefaultPlacement, const ShowOptions& options = {}) override;

private:
    VideoAdNetwork& inner_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<MainLoopQueue> queue_;
    std::shared_ptr<FullScreenCap> cap_;
};

class GuardedAutoInterstitialNetwork : public AutoInterstitialNetwork {
public:
    GuardedAutoInterstitialNetwork(AutoInterstitialNetwork& inner, std::shared_ptr<AdCalls> calls,
                                   std::shared_ptr<FullScreenCap> cap);
    /// Capped: NotReady, as when the network holds no ad.
    AutoAdHandle showAd(AutoAdType type = AutoAdType::Automatic, const std::string& tag = "") override;

private:
    AutoInterstitialNetwork& inner_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<FullScreenCap> cap_;
};

class GuardedCachedInterstitialNetwork : public CachedInterstitialNetwork {
public:
    GuardedCachedInterstitialNetwork(CachedInterstitialNetwork& inner, std::shared_ptr<AdCalls> calls,
                                     std::shared_ptr<FullScreenCap> cap);
    void cacheInterstitial(const std::string& location = kDefaultLocation) override;
    /// A capped show keeps the cached ad.
    void showInterstitial(const std::string& location = kDefaultLocation) override;
    bool hasInterstitial(const std::string& location = kDefaultLocation) const override;

private:
    CachedInterstitialNetwork& inner_;
    std::shared_ptr<AdCalls> calls_;
    std::shared_ptr<FullScreenCap> cap_;
};

}  // namespace sp
