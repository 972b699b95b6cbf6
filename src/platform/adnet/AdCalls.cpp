#include "platform/adnet/AdCalls.h"

#include "platform/engine/Log.h"

namespace sp {

void AdCalls::record(std::string call) {
    if (calls_.size() >= kMaxKept) {
        calls_.pop_front();
        // Warns at the first drop only; take resets the count, so a later overflow warns again.
        if (dropped_++ == 0) logWarning("ads: the call record is full; the oldest calls are dropped until it is read");
    }
    calls_.push_back(std::move(call));
}

std::vector<std::string> AdCalls::take() {
    if (dropped_ > 0) logWarning("ads: ", dropped_, " older ad calls were dropped before anyone read them");
    dropped_ = 0;
    std::vector<std::string> out(std::make_move_iterator(calls_.begin()), std::make_move_iterator(calls_.end()));
    // Moving the strings out leaves emptied entries behind, so the deque still has to be cleared.
    calls_.clear();
    return out;
}

std::vector<std::string> AdCalls::peek() const { return {calls_.begin(), calls_.end()}; }

const char* AdCalls::consentSuffix(bool personalized) { return personalized ? "(personalized)" : "(nonPersonalized)"; }

}  // namespace sp
