// Legacy screen elements authored at 1280x720, rescaled once to the actual screen.
#include "DressingFixture.h"
#include "dressing/Text_balance.h"
#include "dressing/gui_balance.h"
#include "platform/ui/ScreenElements.h"

namespace sp::test {
namespace {

struct ScreenCase {
    int width, height;
    Rect inset;      // from (100, 50, 200, 80)
    vec2 offset;     // from (10, 20)
    float fontSize;  // from 25
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class LayoutScalingTest : public DressingFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void onScreen(int w, int h) {
        engine.app().screenWidth = w;
        engine.app().screenHeight = h;
    }
    // The authored inset is written before any frame runs, so the scaler meets it on its first
    // one. The expected insets in the table hold for exactly these four numbers.
    ui::ScreenTexture& texture() {
        SceneObject& o = at("Plate", vec3(0.f));
        auto& t = o.addComponent<ui::ScreenTexture>();
        t.pixelInset = Rect{100.f, 50.f, 200.f, 80.f};
        o.addComponent<gui_balance>();
        return t;
    }
    ui::ScreenText& text() {
        SceneObject& o = at("Label", vec3(0.f));
        auto& t = o.addComponent<ui::ScreenText>();
        t.pixelOffset = vec2(10.f, 20.f);
        t.fontSize = 25.f;
        o.addComponent<Text_balance>();
        return t;
    }
};

TEST_P(LayoutScalingTest, InsetOffsetAndFontFollowTheScreenOnce) {
    const ScreenCase& c = GetParam();
    onScreen(c.width, c.height);
    ui::ScreenTexture& tex = texture();
    ui::ScreenText& label = text();
    step(1);
    EXPECT_FLOAT_EQ(tex.pixelInset.x, c.inset.x);
    EXPECT_FLOAT_EQ(tex.pixelInset.y, c.inset.y);
    EXPECT_FLOAT_EQ(tex.pixelInset.w, c.inset.w);
    EXPECT_FLOAT_EQ(tex.pixelInset.h, c.inset.h);
    EXPECT_FLOAT_EQ(label.pixelOffset.x, c.offset.x);
    EXPECT_FLOAT_EQ(label.pixelOffset.y, c.offset.y);
    // Compared exactly, since the scaled font size comes out as a whole number: 25 * 1.5 = 37.5
    // gives 37.
    EXPECT_EQ(label.fontSize, c.fontSize);
    // Once only: a later change of screen leaves them where they are.
    onScreen(640, 360);
    // Half of 1280x720 would shrink the inset and the font again if the scaling ran a second time.
    step(2);
    EXPECT_FLOAT_EQ(tex.pixelInset.w, c.inset.w);
    EXPECT_EQ(label.fontSize, c.fontSize);
}

// The uneven shapes show which ratio counts. At 1024x768 the width ratio is 0.8, so x is 80, while
// the height ratio 1.0667 turns the font's 25 into 26.67, cut to 26.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutScalingTest,
    ::testing::Values(ScreenCase{1280, 720, {100.f, 50.f, 200.f, 80.f}, {10.f, 20.f}, 25.f},
                      ScreenCase{1920, 1080, {150.f, 75.f, 300.f, 120.f}, {15.f, 30.f}, 37.f},
                      ScreenCase{2560, 1440, {200.f, 100.f, 400.f, 160.f}, {20.f, 40.f}, 50.f},
                      ScreenCase{2560, 1080, {200.f, 75.f, 400.f, 120.f}, {20.f, 30.f}, 37.f},
                      ScreenCase{640, 360, {50.f, 25.f, 100.f, 40.f}, {5.f, 10.f}, 12.f},
                      ScreenCase{2400, 1080, {187.5f, 75.f, 375.f, 120.f}, {18.75f, 30.f}, 37.f},
                      ScreenCase{1024, 768, {80.f, 53.333336f, 160.f, 85.333336f}, {8.f, 21.333334f}, 26.f}));

// Borrows the helpers for plain TEST_F tests, where no parameter exists, so GetParam() must not be
// called.
class ZeroScreenTest : public LayoutScalingTest {};

TEST_F(ZeroScreenTest, AScreenWithoutSizeKeepsTheAuthoredValues) {
    // One bad side is enough to leave both axes unscaled, hence a zero in either place.
    for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, 0}, std::pair{-5, -5}}) {
        onScreen(w, h);
        ui::ScreenTexture& tex = texture();
        ui::ScreenText& label = text();
        step(1);
        EXPECT_FLOAT_EQ(tex.pixelInset.x, 100.f) << w << "x" << h;
        EXPECT_FLOAT_EQ(tex.pixelInset.h, 80.f);
        EXPECT_FLOAT_EQ(label.pixelOffset.y, 20.f);
        EXPECT_EQ(label.fontSize, 25.f);
        EXPECT_EQ(logsWith("keeps its authored size").size(), 2u) << "one line for each element";
        engine.destroy(tex.object());
        engine.destroy(label.object());
    }
}

TEST_F(ZeroScreenTest, BalansWithoutRatiosChangesNothing) {
    onScreen(1920, 1080);
    SceneObject& o = at("Plate", vec3(0.f));
    auto& t = o.addComponent<ui::ScreenTexture>();
    t.pixelInset = Rect{100.f, 50.f, 200.f, 80.f};
    auto& g = o.addComponent<gui_balance>();
    // Scaling by 1.5 would have made the width 300.
    g.Balans();  // before its first frame: no ratios yet
    EXPECT_FLOAT_EQ(t.pixelInset.w, 200.f);
}

}  // namespace
}  // namespace sp::test
