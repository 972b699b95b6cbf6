// The networks' frequency cap, shared by the four clients: no unrewarded full-screen ad sooner than
// the publisher's interval after the last full-screen ad of any kind. Rewarded videos are never
// held back, but they start the interval like any other.
#pragma once

#include <functional>
#include <optional>

namespace sp {

class FullScreenCap {
public:
    /// clock: seconds on the networks' own clock, which runs on while the game is paused.
    FullScreenCap(std::function<double()> clock, double minIntervalSeconds);

    /// 0 lets every ad through. Out of range or not a number is logged and changes nothing.
    bool setMinInterval(double seconds);
    double minInterval() const { return minInterval_; }

    /// Whether an unrewarded full-screen ad may go up now; a refusal is logged as one line that
    /// names what was held back.
    bool allows(const char* what);
    /// A full-screen ad, rewarded or not, went up now.
    void shown();

    /// Seconds since the last full-screen ad went up; empty before the first.
    std::optional<double> sinceLast() const;
    int shownCount() const { return shown_; }
    int cappedCount() const { return capped_; }

private:
    std::function<double()> clock_;
    double minInterval_;
    std::optional<double> lastAt_;
    int shown_ = 0;
    int capped_ = 0;
};

}  // namespace sp
