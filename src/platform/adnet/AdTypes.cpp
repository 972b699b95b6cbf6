/*
 * Turns video show results into log names and checked numbers.
 */
#include "platform/adnet/AdTypes.h"

namespace sp {

const char* videoShowResultName(VideoShowResult r) {
    switch (r) {
        case VideoShowResult::Failed: return "failed";
        case VideoShowResult::Skipped: return "skipped";
        case VideoShowResult::Finished: return "finished";
    }
    return "invalid";
}

// On false, out keeps its old value, so the caller must check the return.
bool videoShowResultFromInt(int value, VideoShowResult& out) {
    if (value < 0 || value > 2) return false;
    out = static_cast<VideoShowResult>(value);
    return true;
}

}  // namespace sp
