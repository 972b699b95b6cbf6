#include "mission/Constants.h"

#include <algorithm>
#include <climits>

#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticState.h"

namespace sp {

bool Constants::isgameover = false;
bool Constants::Isgamepaused = false;
bool Constants::levelWarned_ = false;

namespace {
StaticReset constantsReset{[] {
    Constants::isgameover = false;
    Constants::Isgamepaused = false;
    Constants::resetForMission();
}};
}  // namespace

int Constants::saturatingSum(int a, int b) {
    // Added in 64 bits so the sum cannot overflow before the clamp: INT_MAX + 1 gives INT_MAX, and
    // 5 + -8 gives 0.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

int Constants::missionLevel(Engine& engine) {
    const int stored = engine.prefs().getInt(ids::kCurrentLevel);
    if (stored >= 1 && stored <= kLevelCount) return stored;
    // Only level selection should start a mission; a map opened any other way still plays.
    if (!levelWarned_) {
        levelWarned_ = true;
        logWarning("mission: \"currentLevel\" is ", stored, ", not a level from 1 to ", kLevelCount, "; playing level 1");
    }
    return 1;
}

void Constants::resetForMission() {
    isgameover = false;
    Isgamepaused = false;
    levelWarned_ = false;
}

}  // namespace sp
