// The video network: plain video ads and rewarded videos at named placements.
#pragma once

#include <string>

#include "platform/adnet/AdTypes.h"

namespace sp {

class VideoAdNetwork {
public:
    /// The placement used when none is named.
    static constexpr const char* kDefaultPlacement = "video";

    virtual ~VideoAdNetwork() = default;
    /// Returns at once; initialisation finishes a moment later (see isInitialized). Calling it again
    /// keeps the first game id and takes the latest options.
    virtual void initialize(const std::string& gameId, bool testMode, const RequestOptions& options) = 0;
    virtual bool isInitialized() const = 0;
    /// True when an ad can be shown at once at the placement.
    virtual bool isReady(const std::string& placement = kDefaultPlacement) const = 0;
    /// Shows a video full screen. The result callback, if any, gets exactly one result on the main
    /// loop; failed when nothing could be shown.
    virtual void show(const std::string& placement = kDefaultPlacement, const ShowOptions& options = {}) = 0;

    /// Called once per frame on the main loop with the seconds of real time since the last call.
    virtual void update(double realSeconds) { (void)realSeconds; }
};

}  // namespace sp
