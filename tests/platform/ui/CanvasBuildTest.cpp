// What the UiSystem puts into the frame's Canvas2D: order, colour, fills, text, screen elements.
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"

namespace sp::test {
namespace {

using ui::Place;

// Bounds of the vertices whose colour matches, in screen pixels.
struct Box {
    // Starts inside out, so the first matching vertex sets both corners. With no match the bounds
    // stay inverted, which is why callers check count before trusting them.
    vec2 lo{1e9f}, hi{-1e9f};
    int count = 0;
};
// Finds an element's vertices purely by colour, so whatever a test measures needs a colour of its
// own. Components are rounded to bytes before comparing; an alpha of 0.4 matches the byte 102.
Box verticesOf(const Canvas2D& c, const vec4& color) {
    Box b;
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.f)); };
    for (const CanvasVertex& v : c.vertices())
        if (v.color[0] == byte(color.x) && v.color[1] == byte(color.y) && v.color[2] == byte(color.z) &&
            v.color[3] == byte(color.w)) {
            b.lo = glm::min(b.lo, v.pos);
            b.hi = glm::max(b.hi, v.pos);
            ++b.count;
        }
    return b;
}
// Index of the first vertex with that red byte, to tell draw order.
int firstWithRed(const Canvas2D& c, uint8_t red) {
    for (size_t i = 0; i < c.vertices().size(); ++i)
        if (c.vertices()[i].color[0] == red) return static_cast<int>(i);
    // Callers must rule out -1, as it compares as earlier than any real vertex.
    return -1;
}

using CanvasBuildTest = UiFixture;

TEST_F(CanvasBuildTest, CanvasesDrawBySortOrderThenHierarchyWithScreenElementsOverTheHuds) {
    // The canvases are made in the reverse of their sort order, so creation order alone cannot
    // give the expected result. The red bytes rise from 0x10 to 0x50 in the order the pieces
    // should be drawn.
    ui::Canvas& top = ui::makeCanvas(engine, "Hud", 2);
    ui::makePanel(top.object(), "HudPanel", Place::center({10, 10}), rgb(0x300000));
    ui::Canvas& bottom = ui::makeCanvas(engine, "Menu", 0);
    auto& parent = ui::makePanel(bottom.object(), "MenuPanel", Place::center({10, 10}), rgb(0x100000));
    ui::makePanel(parent.object(), "MenuChild", Place::center({10, 10}), rgb(0x200000));
    auto& legacy = engine.createObject("Crosshair").addComponent<ui::ScreenTexture>();
    legacy.depth = -5;  // depth orders screen elements among themselves only
    legacy.color = rgb(0x400000);
    // An ad card or the settings overlay covers the HUD's legacy pieces too.
    ui::Canvas& overlay = ui::makeCanvas(engine, "Overlay", ui::kScreenElementSortOrder + 1);
    ui::makePanel(overlay.object(), "OverlayPanel", Place::center({10, 10}), rgb(0x500000));
    step();

    ASSERT_TRUE(ui->built());
    const Canvas2D& c = ui->canvas();
    EXPECT_EQ(c.size(), vec2(1280, 720)) << "built in screen pixels";
    const int menu = firstWithRed(c, 0x10), child = firstWithRed(c, 0x20), hud = firstWithRed(c, 0x30),
              screen = firstWithRed(c, 0x40), over = firstWithRed(c, 0x50);
    // Only the first index needs this check. Each later one must be greater than the one before
    // it, which also rules out -1 for them.
    ASSERT_GE(menu, 0);
    EXPECT_LT(menu, child);
    EXPECT_LT(child, hud);
    EXPECT_LT(hud, screen);
    EXPECT_LT(screen, over);
}

// A canvas drawn over the immediate GUI (touch buttons over a scope) still stays under an overlay
// such as an ad card: the overlay moves to that later pass with it, after it.
TEST_F(CanvasBuildTest, AnOverlayStaysOverACanvasDrawnOverTheImmediateGui) {
    ui::Canvas& hud = ui::makeCanvas(engine, "Hud", 2);
    ui::makePanel(hud.object(), "HudPanel", Place::center({10, 10}), rgb(0x100000));
    ui::Canvas& touch = ui::makeCanvas(engine, "Touch", 5);
    touch.overImmediateGui = true;
    ui::makePanel(touch.object(), "TouchPanel", Place::center({10, 10}), rgb(0x200000));
    ui::Canvas& card = ui::makeCanvas(engine, "Card", ui::kScreenElementSortOrder + 1);
    ui::makePanel(card.object(), "CardPanel", Place::center({10, 10}), rgb(0x300000));
    step();

    EXPECT_GE(firstWithRed(ui->canvas(), 0x10), 0);
    EXPECT_EQ(firstWithRed(ui->canvas(), 0x30), -1) << "the card is not drawn under the immediate GUI";
    const Canvas2D& over = ui->canvasOverGui();
    ASSERT_GE(firstWithRed(over, 0x20), 0);
    EXPECT_LT(firstWithRed(over, 0x20), firstWithRed(over, 0x30));

    touch.overImmediateGui = false;  // without such a canvas, the card stays in the one picture
    step();
    EXPECT_GE(firstWithRed(ui->canvas(), 0x30), 0);
    EXPECT_EQ(firstWithRed(ui->canvasOverGui(), 0x30), -1);
}

TEST_F(CanvasBuildTest, PlacementRotationAndGroupAlphaReachTheQuads) {
    // The expected numbers below come out 1.5 times the sizes given to the elements, which is 1920
    // / 1280.
    setScreen(1920, 1080);
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& fader = ui::makeElement(canvas.object(), "Fader", Place::fill());
    fader.object().addComponent<ui::CanvasGroup>().alpha = 0.5f;
    // Anchored to the top left corner, with a negative y offset that moves it down. The group's
    // alpha multiplies the panel's own: 0.8 * 0.5 = 0.4, the colour looked up below.
    ui::makePanel(fader.object(), "Bar", Place::at({0, 1}, {100, 20}, {10, -10}), vec4(1, 0, 0, 0.8f));
    auto& turned = ui::makePanel(canvas.object(), "Turned", Place::center({200, 100}), vec4(0, 1, 0, 1));
    turned.transform().setLocalEulerAngles({0, 0, 90});
    auto& hidden = ui::makePanel(canvas.object(), "Hidden", Place::center({50, 50}), vec4(0, 0, 1, 1));
    hidden.object().setActive(false);
    step();

    const Box bar = verticesOf(ui->canvas(), vec4(1, 0, 0, 0.4f));
    ASSERT_EQ(bar.count, 4);
    // The offset of 10 becomes 15 pixels and the 100 x 20 size becomes 150 x 30, so the bar spans
    // 15 to 165 across and 15 to 45 down.
    EXPECT_NEAR(bar.lo.x, 15.f, 1e-3f);
    EXPECT_NEAR(bar.lo.y, 15.f, 1e-3f);
    EXPECT_NEAR(bar.hi.x, 165.f, 1e-3f);
    EXPECT_NEAR(bar.hi.y, 45.f, 1e-3f);
    const Box t = verticesOf(ui->canvas(), vec4(0, 1, 0, 1));
    // A quarter turn swaps 200 x 100 into 100 x 200, and the 1.5 scale makes that 150 x 300.
    EXPECT_NEAR(t.hi.x - t.lo.x, 150.f, 1e-2f) << "the turned panel is drawn upright on its side";
    EXPECT_NEAR(t.hi.y - t.lo.y, 300.f, 1e-2f);
    // An inactive object adds no vertices at all, rather than transparent ones.
    EXPECT_EQ(verticesOf(ui->canvas(), vec4(0, 0, 1, 1)).count, 0);
}

struct FillCase {
    const char* name;
    ui::FillMethod method;
    ui::FillOrigin origin;
    bool clockwise;
    float amount;
    Rect expectBounds;  // of the drawn part, for a 200x200 image centred at 640, 360
};
// GoogleTest finds this by argument lookup and prints the case name; without it, it would dump the
// struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillCases : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

// Measures the bounds of what was drawn instead of counting triangles, so a case holds however the
// fill is cut up. The whole image covers 540 to 740 across and 260 to 460 down.
TEST_P(FillCases, OnlyTheFilledPartIsDrawn) {
    const FillCase& fc = GetParam();
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& ring = ui::makePanel(canvas.object(), "Timer_image", Place::center({200, 200}), vec4(1, 1, 0, 1));
    ring.fillMethod = fc.method;
    ring.fillOrigin = fc.origin;
    ring.fillClockwise = fc.clockwise;
    ring.fillAmount = fc.amount;
    step();
    const Box b = verticesOf(ui->canvas(), vec4(1, 1, 0, 1));
    // Stops here if nothing was drawn, since the bounds would then still be inverted.
    ASSERT_GT(b.count, 0);
    EXPECT_NEAR(b.lo.x, fc.expectBounds.x, 0.01f);
    EXPECT_NEAR(b.lo.y, fc.expectBounds.y, 0.01f);
    EXPECT_NEAR(b.hi.x, fc.expectBounds.right(), 0.01f);
    EXPECT_NEAR(b.hi.y, fc.expectBounds.bottom(), 0.01f);
}

using FM = ui::FillMethod;
using FO = ui::FillOrigin;
INSTANTIATE_TEST_SUITE_P(
    Fills, FillCases,
    ::testing::Values(FillCase{"RadialQuarterClockwise", FM::Radial360, FO::Default, true, 0.25f, {640, 260, 100, 100}},
                      FillCase{
                          "RadialQuarterAnticlockwise", FM::Radial360, FO::Default, false, 0.25f, {540, 260, 100, 100}},
                      FillCase{"HorizontalFromLeft", FM::Horizontal, FO::Default, true, 0.25f, {540, 260, 50, 200}},
                      FillCase{"HorizontalFromRight", FM::Horizontal, FO::Right, true, 0.25f, {690, 260, 50, 200}},
                      FillCase{"VerticalFromBottom", FM::Vertical, FO::Default, true, 0.5f, {540, 360, 200, 100}},
                      FillCase{"AmountAboveOneIsWhole", FM::Horizontal, FO::Default, true, 7.f, {540, 260, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasBuildTest, PicturesGetTexturesFromTheSourceAndTextIsLaidOutInItsRect) {
    auto picture = std::make_shared<sp::Image>(32, 16, vec4(1.f));
    std::vector<const sp::Image*> asked;
    // Stands in for the renderer's texture upload: it notes which pictures are requested and gives
    // back a recognisable handle to look for in the batches.
    ui->setTextureSource([&](const std::shared_ptr<const sp::Image>& p) {
        asked.push_back(p.get());
        return TextureHandle{77};
    });
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& icon = ui::makePanel(canvas.object(), "Coin_image", Place::center({200, 200}), ui::Sprite{"coin", picture});
    // A 32 x 16 picture in a 200 x 200 rect keeps its full width and shrinks to 200 * 16 / 32 =
    // 100 high.
    icon.preserveAspect = true;
    auto& label = ui::makeText(canvas.object(), "text_kill", Place::at({0, 1}, {400, 100}), "Kills 12", 40,
                               vec4(0, 1, 1, 1), ui::TextAnchor::UpperLeft);
    step();

    // One request for the one picture; the text label must not go through this source.
    ASSERT_EQ(asked, (std::vector<const sp::Image*>{picture.get()}));
    const Box pic = verticesOf(ui->canvas(), vec4(1.f));
    EXPECT_NEAR(pic.hi.x - pic.lo.x, 200.f, 1e-3f);
    EXPECT_NEAR(pic.hi.y - pic.lo.y, 100.f, 1e-3f) << "kept the 2:1 aspect";
    bool textured = false;
    for (const CanvasBatch& b : ui->canvas().batches()) textured = textured || b.texture == TextureHandle{77};
    EXPECT_TRUE(textured);

    // Glyph checks need a real font. The picture checks above have already run by this point.
    if (!Font::regular().valid()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const Box glyphs = verticesOf(ui->canvas(), vec4(0, 1, 1, 1));
    // "Kills 12" has seven visible characters. The space needs no quad, hence at least 28
    // vertices.
    EXPECT_GE(glyphs.count, 4 * 7) << "one quad per visible glyph";
    EXPECT_GE(glyphs.lo.x, 0.f);
    EXPECT_LT(glyphs.lo.x, 10.f) << "left aligned";
    EXPECT_LT(glyphs.hi.y, 100.f) << "inside the rect's height, at the top";
    const vec2 size = label.preferredSize();
    // The preferred width is compared with the drawn glyph bounds only loosely, as the two need
    // not match to the pixel.
    EXPECT_NEAR(size.x, glyphs.hi.x - glyphs.lo.x, 8.f);
    EXPECT_GT(size.y, 40.f);
}

TEST_F(CanvasBuildTest, HeadlessSkipsBuildingButLayoutAndHitsWork) {
    // Set before the first step, so that no canvas has been built by the time the checks run.
    engine.app().headless = true;
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    countedButton(canvas, "Playbutton", Place::center({200, 80}));
    step();
    EXPECT_FALSE(ui->built());
    EXPECT_EQ(ui->canvas().quadCount(), 0);
    // The button sits at the centre of the 1280 x 720 screen. The click can only land if layout
    // ran although nothing was drawn.
    click({640, 360});
    EXPECT_EQ(clicksOf("Playbutton"), 1);

    ui->buildWhenHeadless = true;
    step();
    EXPECT_TRUE(ui->built());
    EXPECT_GT(ui->canvas().quadCount(), 0);
}

TEST_F(CanvasBuildTest, ScreenTextSitsAtItsAnchorAndOffset) {
    auto& hint = engine.createObject("Hint").addComponent<ui::ScreenText>();
    hint.text = "Reload";
    hint.fontSize = 20;
    hint.anchor = {1.f, 1.f};
    hint.pixelOffset = {-10.f, -10.f};
    hint.alignment = ui::TextAnchor::LowerRight;
    // Anchor (1, 1) is the bottom right corner here, and the offset moves the point to (1270,
    // 710). LowerRight alignment puts that corner of the rect on the point, so the text grows up
    // and to the left.
    const Rect r = hint.screenRect({1280, 720});
    EXPECT_NEAR(r.right(), 1270.f, 1e-3f);
    EXPECT_NEAR(r.bottom(), 710.f, 1e-3f);
    if (Font::regular().valid()) {
        // The exact width depends on the font, so only a lower limit is checked.
        EXPECT_GT(r.w, 20.f);
    }
}

}  // namespace
}  // namespace sp::test
