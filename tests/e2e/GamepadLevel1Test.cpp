// A gamepad alone, through the real binary: the menus by focus from the main menu to level 1, then
// the left stick walks, the right stick aims and the right trigger fires until the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

// The numbers of an array field of an answer; empty when it is missing.
std::vector<double> numbers(const std::string& answer, const std::string& key) {
    std::vector<double> out;
    for (const Json& n : parsed(answer).value(key, Json::array()))
        if (n.is_number()) out.push_back(n.get<double>());
    return out;
}

std::string focus(DriveProcess& game) { return ask(game, "pad").value("focus", ""); }

// Presses the d-pad towards the named control until the focus is on it.
bool focusOn(DriveProcess& game, const std::string& name) {
    // At most 16 presses, which ends the search if the focus runs in a circle.
    for (int i = 0; i < 16; ++i) {
        const std::string f = focus(game);
        if (f == name) return true;
        if (f.empty()) {
            game.send("pad press dpup");  // the first press shows the focus
            continue;
        }
        const std::vector<double> at = numbers(game.send("pad"), "focusAt");
        const std::string r = game.send("rect " + name);
        if (at.size() != 2 || !ok(r)) return false;
        // From the focused point to the centre of the target. With dx = 120 and dy = -40 the
        // larger part is sideways, so dpright is pressed; once dy is the larger, its negative sign
        // gives dpup. Screen y grows downwards.
        const double dx = number(r, "x") + number(r, "w") / 2 - at[0], dy = number(r, "y") + number(r, "h") / 2 - at[1];
        const char* dir = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? "dpright" : "dpleft") : (dy > 0 ? "dpdown" : "dpup");
        game.send(std::string("pad press ") + dir);
    }
    // The last press of the loop may have reached the target without being looked at yet.
    return focus(game) == name;
}

// Presses the button only once the focus is confirmed, so a failed search never activates some
// other control.
bool press(DriveProcess& game, const std::string& name) {
    if (!focusOn(game, name)) return false;
    return ok(game.send("pad press a"));
}

// The pad's way to press a control, for the helpers that press one.
auto padPresser(DriveProcess& game) {
    return [&game](const std::string& name) { return press(game, name); };
}

// A stick value that the dead zone lets through, growing with the error (degrees).
double stickFor(double errorDegrees) {
    // Below 0.3 degrees the stick rests, which stops the aim from swinging around the target.
    if (std::fabs(errorDegrees) < 0.3) return 0.0;
    // Full push from 12 degrees on. An error of 6 gives k = 0.5 and a stick of 0.22 + 0.39 = 0.61,
    // with the sign of the error.
    const double k = std::min(1.0, std::fabs(errorDegrees) / 12.0);
    return std::copysign(0.22 + 0.78 * k, errorDegrees);
}

TEST(GamepadLevel1, APadAloneFindsLevelOneAndWinsIt) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("load 1")));
    game.send("step 3");
    ASSERT_TRUE(ok(game.send("pad connect")));
    game.send("step 2");

    // The consent question first, then the main menu's Play, the shop's Select, level 1 and Play.
    ASSERT_TRUE(press(game, "no")) << game.send("pad");
    game.send("step 2");
    EXPECT_EQ(game.send("active consentDialaog"), "{\"ok\":true,\"active\":false}");
    ASSERT_TRUE(press(game, "Playbutton"));
    ASSERT_TRUE(waitForScene(game, 2, 3));
    game.send("step 5");
    closeAnyAd(game, padPresser(game));
    ASSERT_TRUE(press(game, "SelectButton"));
    ASSERT_TRUE(waitForScene(game, 3, 3));
    game.send("step 5");
    closeAnyAd(game, padPresser(game));
    ASSERT_TRUE(press(game, "CheckLevelIslocked0"));
    game.send("step 2");
    ASSERT_TRUE(press(game, "Play"));
    ASSERT_TRUE(waitForScene(game, 4, 5));
    game.send("step 2");
    closeAnyAd(game, padPresser(game));
    EXPECT_EQ(game.send("pref get currentLevel"), "{\"ok\":true,\"value\":1}");
    ASSERT_TRUE(ok(game.send("player god on")));

    // The left stick walks.
    game.send("step 2");
    EXPECT_NE(game.send("pad").find("\"playing\":true"), std::string::npos) << "the mission plays with the pad";
    const std::vector<double> at = numbers(game.send("player"), "position");
    ASSERT_TRUE(ok(game.send("pad axis lefty -1")));
    game.send("wait 1");
    ASSERT_TRUE(ok(game.send("pad axis lefty 0")));
    game.send("step 2");
    const std::vector<double> moved = numbers(game.send("player"), "position");
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_GT(std::hypot(moved[0] - at[0], moved[2] - at[2]), 1.5) << "a second of stick walks a few metres";

    // The right stick turns onto each enemy and the trigger fires while it is on.
    int shotsFired = 0;
    for (int tick = 0; tick < 900; ++tick) {
        if (game.send("active game_over_dialog") == "{\"ok\":true,\"active\":true}") break;
        const std::vector<Enemy> foes = enemies(game);
        const std::string p = game.send("player");
        const std::vector<double> pos = numbers(p, "position"), fwd = numbers(p, "forward");
        if (foes.empty() || pos.size() != 3 || fwd.size() != 3) {
            game.send("pad axis righttrigger 0");
            game.send("wait 0.1");
            continue;
        }
        const Enemy* near = &foes.front();
        for (const Enemy& e : foes)
            if (std::hypot(e.x - pos[0], e.z - pos[2]) < std::hypot(near->x - pos[0], near->z - pos[2])) near = &e;
        const double dx = near->x - pos[0], dz = near->z - pos[2], dy = near->y + 1.2 - (pos[1] + 0.6);
        const double deg = 180.0 / M_PI;
        double yawErr = (std::atan2(dx, dz) - std::atan2(fwd[0], fwd[2])) * deg;
        while (yawErr > 180) yawErr -= 360;
        while (yawErr < -180) yawErr += 360;
        const double pitchErr = (std::atan2(dy, std::hypot(dx, dz)) - std::asin(std::clamp(fwd[1], -1.0, 1.0))) * deg;
        game.send("pad axis rightx " + std::to_string(stickFor(yawErr)));
        game.send("pad axis righty " + std::to_string(-stickFor(pitchErr)));
        // Far ones are walked up to, facing them.
        const bool far = std::hypot(dx, dz) > 18.0;
        game.send(std::string("pad axis lefty ") + (far && std::fabs(yawErr) < 15.0 ? "-1" : "0"));
        // The starter gun fires once per pull: pull, then let go.
        if (!far && std::fabs(yawErr) < 2.0 && std::fabs(pitchErr) < 3.0) {
            game.send("pad axis righttrigger 1");
            game.send("step 2");
            game.send("pad axis righttrigger 0");
            ++shotsFired;
        }
        game.send("step 4");
    }
    game.send("pad axis lefty 0");
    EXPECT_GT(shotsFired, 0);
    game.send("wait 3.5");
    EXPECT_EQ(game.send("active game_over_dialog"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("text text_kill"), "{\"ok\":true,\"text\":\"2 / 2\"}");
    EXPECT_EQ(game.send("pref get levels2"), "{\"ok\":true,\"value\":1}") << "won: level 2 is open";
    // The result dialog takes the pad while the game runs on under it: Next leads on.
    closeAnyAd(game, padPresser(game));
    ASSERT_TRUE(press(game, "Next_button"))
        << game.send("pad") << game.send("rect Next_button") << game.send("active AdCloseButton");
    EXPECT_TRUE(waitForScene(game, 3, 3)) << "Next leads to level selection";
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
