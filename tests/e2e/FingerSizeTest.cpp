// Every control a finger must hit, measured in millimetres on realistic displays through `rect`
// and `--dpi`: at least 9 mm across both ways and 2 mm clear of every neighbour, on the consent
// and leaving questions, the main menu,
// each settings page (scrolled through), the mission's pause dialog and button, the gun shop,
// level selection and the arena's touch controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

using nlohmann::json;

constexpr double kControlMm = 9.0;
constexpr double kGapMm = 2.0;

struct Control {
    std::string name;
    double x, y, w, h;  // millimetres
};

// The active buttons and sliders under a root, by path.
void collect(DriveProcess& game, const std::string& path, double mmPerPixel, std::vector<Control>& out) {
    const json f = ask(game, "find " + path);
    if (!f.value("found", false) || !f.value("active", false)) return;
    const auto& kinds = f["components"];
    if (std::find(kinds.begin(), kinds.end(), "Button") != kinds.end() ||
        std::find(kinds.begin(), kinds.end(), "Slider") != kinds.end()) {
        const json r = ask(game, "rect " + path);
        if (r.value("ok", false))
            out.push_back({path, r["x"].get<double>() * mmPerPixel, r["y"].get<double>() * mmPerPixel,
                           r["w"].get<double>() * mmPerPixel, r["h"].get<double>() * mmPerPixel});
    }
    for (const auto& child : f["children"]) collect(game, path + "/" + child.get<std::string>(), mmPerPixel, out);
}

// What is wrong on one screen, one line per fault; empty when every control is fine.
std::string faults(const std::vector<Control>& cs) {
    std::ostringstream out;
    for (size_t i = 0; i < cs.size(); ++i) {
        const Control& a = cs[i];
        if (std::min(a.w, a.h) < kControlMm) out << "  " << a.name << " is " << a.w << " x " << a.h << " mm\n";
        for (size_t j = i + 1; j < cs.size(); ++j) {
            const Control& b = cs[j];
            const double dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
            const double dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
            if (std::max(dx, dy) < kGapMm)
                out << "  " << a.name << " and " << b.name << " are " << std::max(dx, dy) << " mm apart\n";
        }
    }
    return out.str();
}

struct Display {
    const char* screen;
    int dpi;
};

class FingerSize : public ::testing::TestWithParam<Display> {
protected:
    DriveProcess start(const TempDir& dir) {
        return DriveProcess({"--prefs", dir.file("prefs.sqlite"), "--screen", GetParam().screen, "--dpi",
                             std::to_string(GetParam().dpi)});
    }
    double mmPerPixel() const { return 25.4 / GetParam().dpi; }
    /// Checks the controls under root; returns their names, in order.
    std::string expectFine(DriveProcess& game, const std::string& root, const std::string& screen, size_t atLeast) {
        std::vector<Control> cs;
        collect(game, root, mmPerPixel(), cs);
        EXPECT_GE(cs.size(), atLeast) << screen << ": its controls were found";
        EXPECT_EQ(faults(cs), "") << screen << " at " << GetParam().screen << ", " << GetParam().dpi << " dpi";
        std::string names;
        for (const Control& c : cs) names += c.name + " ";
        return names;
    }
};

TEST_P(FingerSize, MenuAndEverySettingsPage) {
    TempDir dir;
    DriveProcess game = start(dir);
    ask(game, "net online");
    ask(game, "load 1");
    ask(game, "step 3");
    expectFine(game, "ConsentCanvas", "consent question", 2);
    ask(game, "click no");
    ask(game, "step 3");
    expectFine(game, "Canvas", "main menu", 6);
    ask(game, "click ExitButton");
    ask(game, "step 2");
    expectFine(game, "Canvas/ExitDialog", "leaving question", 2);
    ask(game, "click ExitNo");
    ask(game, "step 2");
    ASSERT_TRUE(ask(game, "click SettingsButton").value("ok", false));
    ask(game, "step 3");
    for (int page = 0; page < 5; ++page) {
        ask(game, "click showPage" + std::to_string(page));
        ask(game, "step 2");
        // Every row of a page that scrolls is seen once on the way down.
        std::string last;
        for (int shown = 0; shown < 12; ++shown) {
            const std::string now =
                expectFine(game, "SettingsCanvas",
                           "settings page " + std::to_string(page) + " scrolled " + std::to_string(shown), 7);
            if (now == last || !ask(game, "active ScrollDown").value("active", false)) break;
            last = now;
            ask(game, "click ScrollDown");
            ask(game, "step 2");
        }
    }
    EXPECT_EQ(game.finish(), 0);
}

TEST_P(FingerSize, MissionPauseDialog) {
    TempDir dir;
    DriveProcess game = start(dir);
    ask(game, "pref set currentLevel 1");
    ask(game, "load 4");
    ask(game, "step 3");
    ask(game, "key press Escape");
    ask(game, "step 3");
    ASSERT_TRUE(ask(game, "active game_pause_dialog").value("active", false));
    expectFine(game, "game_pause_dialog", "mission pause dialog", 4);
    EXPECT_EQ(game.finish(), 0);
}

TEST_P(FingerSize, ShopLevelSelectionAndTheMissionHud) {
    TempDir dir;
    DriveProcess game = start(dir);
    ask(game, "net online");
    const struct {
        const char* load;
        const char* screen;
        size_t controls;
    } screens[] = {{"load 2", "gun shop", 6}, {"load 3", "level selection", 14}};
    for (const auto& s : screens) {
        ask(game, s.load);
        ask(game, "step 5");
        if (ask(game, "active AdCloseButton").value("active", false)) {
            expectFine(game, "AdCard", std::string("ad card over the ") + s.screen, 1);
            ask(game, "click AdCloseButton");
            ask(game, "step 3");
        }
        expectFine(game, "Canvas", s.screen, s.controls);
    }
    ask(game, "pref set currentLevel 1");
    ask(game, "load 4");
    ask(game, "step 3");
    expectFine(game, "Canvas/Pause_button", "the mission's pause button", 1);
    EXPECT_EQ(game.finish(), 0);
}

// The mission's own buttons, right- and left-handed: on a small phone their least size would make
// the default cluster overlap unless it spreads.
TEST_P(FingerSize, MissionTouchControls) {
    for (const bool leftHanded : {false, true}) {
        TempDir dir;
        DriveProcess game = start(dir);
        ask(game, "pref set currentLevel 1");
        if (leftHanded) ask(game, "pref set opt.leftHanded 1");
        ask(game, "load 4");
        ask(game, "step 3");
        ask(game, "touch down 1 300 200");
        ask(game, "step 1");
        ask(game, "touch up 1 300 200");
        ask(game, "step 2");
        const json screen = ask(game, "screen");
        std::vector<Control> cs;
        for (const char* name :
             {"FireButton", "AimButton", "JumpButton", "ReloadButton", "GrenadeButton", "WeaponButton", "Pause_button"}) {
            const json r = ask(game, std::string("rect ") + name);
            ASSERT_TRUE(r.value("ok", false)) << name;
            const double k = mmPerPixel();
            const double x = r["x"].get<double>() * k, y = r["y"].get<double>() * k;
            const double w = r["w"].get<double>() * k, h = r["h"].get<double>() * k;
            cs.push_back({name, x, y, w, h});
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= screen["width"].get<double>() * k &&
                        y + h <= screen["height"].get<double>() * k)
                << name << " stands inside the screen";
        }
        EXPECT_EQ(faults(cs), "") << "the mission's touch controls at " << GetParam().screen << ", " << GetParam().dpi
                                  << " dpi" << (leftHanded ? ", left-handed" : "");
        EXPECT_EQ(game.finish(), 0);
    }
}

TEST_P(FingerSize, ArenaTouchControls) {
    TempDir dir;
    DriveProcess game = start(dir);
    ask(game, "load 6");
    ask(game, "step 3");
    // A first touch brings the touch controls up.
    ask(game, "touch down 1 300 200");
    ask(game, "step 1");
    ask(game, "touch up 1 300 200");
    ask(game, "step 2");
    std::vector<Control> cs;
    for (const char* name :
         {"FireButton", "AimButton", "ReloadButton", "PauseButton", "WeaponKey1", "WeaponKey2", "WeaponKey3"}) {
        const json r = ask(game, std::string("rect ") + name);
        ASSERT_TRUE(r.value("ok", false)) << name;
        const double k = mmPerPixel();
        cs.push_back({name, r["x"].get<double>() * k, r["y"].get<double>() * k, r["w"].get<double>() * k,
                      r["h"].get<double>() * k});
    }
    EXPECT_EQ(faults(cs), "") << "the arena's touch controls at " << GetParam().screen << ", " << GetParam().dpi
                              << " dpi";
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, FingerSize,
                         ::testing::Values(Display{"640x360", 160}, Display{"2400x1080", 400}, Display{"1280x720", 290},
                                           Display{"2048x1536", 264}),
                         [](const auto& info) {
                             std::string s = info.param.screen;
                             std::replace(s.begin(), s.end(), 'x', '_');
                             return "Screen" + s + "At" + std::to_string(info.param.dpi);
                         });

}  // namespace
}  // namespace sp::test
