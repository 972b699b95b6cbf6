// The mission's aim by touch, pad and mouse, each held or toggled as its option says, through the
// real binary; `player` says whether the drawn gun is aimed.
#include <gtest/gtest.h>

#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

bool aiming(DriveProcess& game) { return game.send("player").find("\"aiming\":true") != std::string::npos; }

struct AimCase {
    const char* device;  // touch, pad or mouse
    const char* option;  // the store key, or "" for the default
    int value;
    bool toggles;
};

class MissionAim : public ::testing::TestWithParam<AimCase> {
protected:
    // One press and release of the device's aim control.
    void press(DriveProcess& game, bool down) {
        const std::string d = GetParam().device;
        if (d == "mouse") {
            game.send(down ? "mouse down 1" : "mouse up 1");
        } else if (d == "pad") {
            game.send(down ? "pad axis lefttrigger 1" : "pad axis lefttrigger 0");
        } else {
            const Json r = ask(game, "rect AimButton");
            const Json c = r.value("center", Json::array());
            ASSERT_EQ(c.size(), 2u) << r;
            game.send(std::string("touch ") + (down ? "down" : "up") + " 7 " + c[0].dump() + " " + c[1].dump());
        }
        game.send("step 4");
    }
};

TEST_P(MissionAim, HeldOrToggledAsChosen) {
    const AimCase& c = GetParam();
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    ASSERT_TRUE(ok(game.send("pref set currentLevel 1")));
    if (*c.option) {
        ASSERT_TRUE(ok(game.send(std::string("pref set ") + c.option + " " + std::to_string(c.value))));
    }
    ASSERT_TRUE(ok(game.send("load 4")));
    game.send("step 10");
    if (std::string(c.device) == "pad") {
        ASSERT_TRUE(ok(game.send("pad connect")));
    } else if (std::string(c.device) == "touch") {
        // A first touch brings the touch controls up in their places.
        game.send("touch down 3 900 200");
        game.send("step 2");
        game.send("touch up 3 900 200");
    }
    game.send("key press 1");  // the pistol: grenades do not aim
    game.send("wait 1");
    ASSERT_FALSE(aiming(game));

    press(game, true);
    EXPECT_TRUE(aiming(game)) << "aimed while pressed";
    press(game, false);
    EXPECT_EQ(aiming(game), c.toggles) << "after the first release";
    press(game, true);
    press(game, false);
    EXPECT_FALSE(aiming(game)) << "a second press and release never leaves it aimed";
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, MissionAim,
                         ::testing::Values(AimCase{"touch", "", 0, true},
                                           AimCase{"touch", "opt.aimToggleTouch", 0, false},
                                           AimCase{"mouse", "", 0, false},
                                           AimCase{"mouse", "opt.aimToggleMouse", 1, true}, AimCase{"pad", "", 0, false},
                                           AimCase{"pad", "opt.aimTogglePad", 1, true}),
                         [](const auto& info) {
                             return std::string(info.param.device) + (*info.param.option ? "Chosen" : "Default");
                         });

}  // namespace
}  // namespace sp::test
