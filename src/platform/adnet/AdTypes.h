// What passes in calls to the ad network clients: request options and video show results.
#pragma once

#include <functional>

namespace sp {

/// Options of a network's initialisation. Carries only the consent flag: no targeting, no extras.
struct RequestOptions {
    /// True only once the player agreed to personalised ads; the caller decides.
    bool personalized = false;
};

/// One ad request of the display network; as RequestOptions, nothing but the consent flag.
struct AdRequest {
    bool personalized = false;
};

/// How a video show ended; the values are fixed, callers store and compare them as numbers.
enum class VideoShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

/// "failed", "skipped", "finished", or "invalid" for a value outside 0..2.
const char* videoShowResultName(VideoShowResult r);
/// The result for 0, 1 or 2; false for anything else.
bool videoShowResultFromInt(int value, VideoShowResult& out);

struct ShowOptions {
    /// Called once per show with its result, always on the main loop and on a later frame than the
    /// show call; also when the show could not start. May be empty.
    std::function<void(VideoShowResult)> resultCallback;
};

}  // namespace sp
