// What a damaged store may hand on: the game's keys with values the game could have written.
#include "app/StoredKeys.h"

#include <gtest/gtest.h>

#include <climits>

namespace sp {
namespace {

TEST(StoredKeys, KeepsTheGamesKeysInTheirRangesOnly) {
    struct Case {
        const char* key;
        int value;
        bool kept;
    };
    const Case cases[] = {
        {"TotalReward", 950, true},
        {"TotalReward", INT_MAX, true},
        {"TotalReward", -1, false},
        {"currentLevel", 20, true},
        {"currentLevel", 21, false},
        {"currentLevel", 0, false},
        {"levels1", 1, true},
        {"levels21", 1, true},
        {"levels22", 1, false},
        {"levels07", 1, false},
        {"levels", 1, false},
        {"levels3", 2, false},
        {"RoboScene20", 1, true},
        {"RoboScene21", 0, false},
        {"Car3", 1, true},
        {"Car4", 1, false},
        {"Car-1", 1, false},
        {"EquipGuns", 4, true},
        {"EquipGuns", 0, false},
        {"MinutesAndSeconds", 61, true},
        {"Score", 2, true},
        {"Conscent_toggle", 1, true},
        {"UserBasedADS", 0, true},
        {"audio", 1, true},
        {"opt.volume", 40, true},
        {"opt.volume", 101, false},
        {"opt.buttonSize", 70, true},
        {"opt.buttonSize", 69, false},
        {"opt.pos.fire.x", 55, true},
        {"opt.pos.fire.y", -1, true},
        {"opt.pos.fire.x", 101, false},
        {"opt.pos.nothing.x", 5, false},
        {"opt.unknown", 0, false},
        {"opt.aimToggleTouch", 0, true},
        {"opt.aimToggleMouse", 1, true},
        {"opt.aimTogglePad", 2, false},
        {"opt.detail", 3, true},
        {"opt.detail", 4, false},
        {"opt.fullscreen", 1, true},
        {"coins", 5, false},
        {"", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(gameKeepsStoredValue(c.key, c.value), c.kept) << c.key << " = " << c.value;
}

}  // namespace
}  // namespace sp
