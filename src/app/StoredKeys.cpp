#include "app/StoredKeys.h"

#include <climits>
#include <string_view>

#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "platform/options/Settings.h"

namespace sp {
namespace {

// n when key is prefix followed by n in plain decimal (no sign, no leading zero), within first..last.
bool numbered(std::string_view key, std::string_view prefix, int first, int last) {
    if (!key.starts_with(prefix)) return false;
    const std::string_view digits = key.substr(prefix.size());
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= first && n <= last;
}

}  // namespace

bool gameKeepsStoredValue(const std::string& key, int value) {
    const auto in = [value](int lo, int hi) { return value >= lo && value <= hi; };
    if (key == ids::kCurrentLevel) return in(1, Constants::kLevelCount);
    if (key == ids::kTotalReward || key == ids::kMinutesAndSeconds || key == ids::kScore) return in(0, INT_MAX);
    if (key == ids::kEquipGuns) return in(1, 4);
    if (key == ids::kConscentToggle || key == ids::kUserBasedAds || key == ids::kAudio) return in(0, 1);
    if (numbered(key, ids::kLevelsPrefix, 1, Constants::kLevelCount + 1) ||
        numbered(key, ids::kRoboScenePrefix, 1, Constants::kLevelCount) || numbered(key, ids::kCarPrefix, 0, 3))
        return in(0, 1);
    return Settings::validStored(key, value);
}

}  // namespace sp
