// The network that picks the kind of interstitial itself; used through its single instance.
#pragma once

#include <cstdint>
#include <string>

namespace sp {

enum class AutoAdType : int { Automatic = 0, Static = 1, Video = 2 };

/// What a showAd call did. Callers may drop it.
struct AutoAdHandle {
    enum class Status { Shown, NotReady, Busy };
    /// 0 when nothing was shown.
    uint64_t id = 0;
    Status status = Status::NotReady;
};

class AutoInterstitialNetwork {
public:
    virtual ~AutoInterstitialNetwork() = default;
    /// Shows the ad the network holds ready, at once; NotReady when it holds none, Busy while
    /// another ad covers the screen. Needs no initialisation: it prepares ads by itself.
    virtual AutoAdHandle showAd(AutoAdType type = AutoAdType::Automatic, const std::string& tag = "") = 0;

    /// Called once per frame on the main loop with the seconds of real time since the last call.
    virtual void update(double realSeconds) { (void)realSeconds; }
};

}  // namespace sp
