// The game on a phone's screen, through the real binary: the touch buttons stay in sight over the
// sniper's scope and the pad's focus frame over an ad card (screenshot probes, in a window drawn off
// screen), and a portrait screen shows the turn-your-phone card and holds the game until the
// screen is landscape again.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

Box rectOf(DriveProcess& game, const std::string& name) {
    const Json r = ask(game, "rect " + name);
    return {r.value("x", 0.0), r.value("y", 0.0), r.value("w", 0.0), r.value("h", 0.0)};
}

struct Png {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    bool load(const std::string& path) {
        int n = 0;
        px.reset(stbi_load(path.c_str(), &w, &h, &n, 3));
        return px != nullptr;
    }
    // Pixels of a box, right of x0, that are light (the icons' strokes; the bar is near black).
    int whitePixels(const Box& b, double x0) const {
        int count = 0;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h) && y < h; ++y)
            for (int x = static_cast<int>(std::max(b.x, x0)); x < static_cast<int>(b.x + b.w) && x < w; ++x) {
                const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
                if (y >= 0 && x >= 0 && p[0] > 150 && p[1] > 150 && p[2] > 150) ++count;
            }
        return count;
    }
};

TEST(PhoneScreen, TouchButtonsShowOverTheSniperScope) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--screen", "1280x720"}, true,
                      DriveProcess::Mode::OffscreenWindow);
    ASSERT_TRUE(ok(game.send("load 6")));
    game.send("step 3");
    // A first touch brings up the touch controls.
    game.send("touch down 1 900 300");
    game.send("step 1");
    game.send("touch up 1 900 300");
    game.send("key press 2");
    game.send("step 3");
    ASSERT_TRUE(ok(game.send("button press Aim")));
    game.send("wait 1.5");
    ASSERT_NE(game.send("weapon").find("\"scoped\":true"), std::string::npos) << game.send("weapon");
    const std::string shot = dir.file("scoped.png");
    ASSERT_TRUE(ok(game.send("screenshot " + shot)));
    Png png;
    ASSERT_TRUE(png.load(shot));
    // On a 1280x720 screen the scope's right black bar starts at x 1000: fire sits wholly in it,
    // aim half in it. Their white icons must show there.
    for (const char* name : {"FireButton", "AimButton"}) {
        const Box b = rectOf(game, name);
        ASSERT_GT(b.w, 0) << name;
        EXPECT_GT(png.whitePixels(b, 1000.0), 30) << name << " is hidden under the scope";
    }
    EXPECT_EQ(game.finish(), 0);
}

TEST(PhoneScreen, ThePadsFocusFrameShowsOnAnAdCard) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"}, true, DriveProcess::Mode::OffscreenWindow);
    ASSERT_TRUE(ok(game.send("net online")));
    ASSERT_TRUE(ok(game.send("pad connect")));
    game.send("wait 2");
    // Level selection opens with the automatic interstitial.
    ASSERT_TRUE(ok(game.send("load 3")));
    game.send("step 5");
    ASSERT_EQ(game.send("active AdCloseButton"), "{\"ok\":true,\"active\":true}");
    game.send("pad press x");  // any button shows the focus
    game.send("step 3");
    ASSERT_NE(game.send("pad").find("\"focus\":\"AdCloseButton\""), std::string::npos);
    const std::string shot = dir.file("ad.png");
    ASSERT_TRUE(ok(game.send("screenshot " + shot)));
    Png png;
    ASSERT_TRUE(png.load(shot));
    // The frame's amber, in a band just outside the button.
    const Box b = rectOf(game, "AdCloseButton");
    int amber = 0;
    for (int y = static_cast<int>(b.y) - 8; y < static_cast<int>(b.y + b.h) + 8; ++y)
        for (int x = static_cast<int>(b.x) - 8; x < static_cast<int>(b.x + b.w) + 8; ++x) {
            if (x < 0 || y < 0 || x >= png.w || y >= png.h) continue;
            if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) continue;
            const unsigned char* p = png.px.get() + (static_cast<size_t>(y) * png.w + x) * 3;
            if (p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 110) ++amber;
        }
    EXPECT_GT(amber, 200) << "no focus frame round Close";
    EXPECT_EQ(game.finish(), 0);
}

TEST(PhoneScreen, PortraitShowsTheCardAndHoldsTheGame) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--screen", "360x640", "--dpi", "400"});
    ASSERT_TRUE(ok(game.send("load 6")));
    game.send("step 3");
    EXPECT_EQ(game.send("active PortraitCard"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.send("app"), "{\"ok\":true,\"paused\":true,\"causes\":[\"portrait\"]}");
    // The arena's clock holds while the card is up; the time scale stays the dialogs' own.
    const std::string before = game.send("time");
    game.send("wait 1");
    EXPECT_EQ(game.send("time"), before);
    EXPECT_EQ(game.send("timescale holds"), "{\"ok\":true,\"value\":0,\"holds\":[\"app paused\"]}");

    ASSERT_TRUE(ok(game.send("screen 640x360")));
    game.send("step 2");
    EXPECT_EQ(game.send("active PortraitCard"), "{\"ok\":true,\"active\":false}");
    EXPECT_EQ(game.send("app"), "{\"ok\":true,\"paused\":false,\"causes\":[]}");
    game.send("wait 1");
    EXPECT_NE(game.send("time"), before) << "the game goes on in landscape";
    EXPECT_EQ(game.send("timescale holds"), "{\"ok\":true,\"value\":1,\"holds\":[]}");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
