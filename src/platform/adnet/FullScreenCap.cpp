#include "platform/adnet/FullScreenCap_internal.h"

#include <cmath>

#include "platform/adnet/PublisherSettings.h"
#include "platform/engine/Log.h"

namespace sp {

FullScreenCap::FullScreenCap(std::function<double()> clock, double minIntervalSeconds)
    : clock_(std::move(clock)), minInterval_(PublisherSettings::kDefaultFullscreenMinIntervalSeconds) {
    setMinInterval(minIntervalSeconds);
}

bool FullScreenCap::setMinInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > PublisherSettings::kMaxFullscreenMinIntervalSeconds) {
        logWarning("ads: a full-screen interval of ", seconds, " s is not from 0 to ",
                   PublisherSettings::kMaxFullscreenMinIntervalSeconds, "; keeping ", minInterval_, " s");
        return false;
    }
    minInterval_ = seconds;
    return true;
}

bool FullScreenCap::allows(const char* what) {
    const std::optional<double> since = sinceLast();
    if (minInterval_ <= 0.0 || !since || *since >= minInterval_) return true;
    ++capped_;
    logInfo("ads: ", what, " skipped: ", std::floor(*since), " s since the last full-screen ad, ", minInterval_,
            " s apart at least");
    return false;
}

void FullScreenCap::shown() {
    lastAt_ = clock_();
    ++shown_;
}

std::optional<double> FullScreenCap::sinceLast() const {
    if (!lastAt_) return std::nullopt;
    return clock_() - *lastAt_;
}

}  // namespace sp
