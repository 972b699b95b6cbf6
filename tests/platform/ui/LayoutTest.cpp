// Canvas scaling and RectTransform layout across screen shapes, and the geometry queries.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace sp::test {
namespace {

using ui::Place;

// Screen rects have x and y at the top-left corner with y down, while Place offsets count y up.
// The trace names the element in a failure, since all the checks share these four lines.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

struct Screen {
    int w, h;
    float scale;  // screen pixels per canvas unit
    vec2 canvas;  // canvas units
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class LayoutAcrossScreens : public UiFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(LayoutAcrossScreens, ElementsKeepTheirPlaceAndScaleWithTheCanvas) {
    const Screen s = GetParam();
    setScreen(s.w, s.h);
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h), k = s.scale;
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& topRight = ui::makeElement(canvas.object(), "Pause_button", Place::at({1, 1}, {200, 80}, {-20, -10}));
    auto& bottomLeft = ui::makeElement(canvas.object(), "Stick", Place::at({0, 0}, {100, 50}, {10, 10}));
    auto& full = ui::makeElement(canvas.object(), "Backdrop", Place::fill());
    auto& inset = ui::makeElement(canvas.object(), "Frame", Place::fill(10));
    auto& centred = ui::makeElement(canvas.object(), "Title", Place::center({300, 100}));

    EXPECT_NEAR(canvas.scale(), k, 1e-4f);
    EXPECT_NEAR(canvas.size().x, s.canvas.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, s.canvas.y, 1e-2f);
    // 220 is the width of 200 plus the 20 units kept from the edge. At 1920x1080 the rect starts
    // at 1920 - 330 = 1590, is 300 wide and ends 30 pixels short of the right side.
    expectRect(topRight.screenRect(), W - 220 * k, 10 * k, 200 * k, 80 * k, "top-right corner");
    // 60 is the height of 50 plus the offset of 10, taken from the bottom because screen rects are
    // given by their top edge.
    expectRect(bottomLeft.screenRect(), 10 * k, H - 60 * k, 100 * k, 50 * k, "bottom-left corner");
    expectRect(full.screenRect(), 0, 0, W, H, "stretched");
    expectRect(inset.screenRect(), 10 * k, 10 * k, W - 20 * k, H - 20 * k, "stretched with insets");
    expectRect(centred.screenRect(), W / 2 - 150 * k, H / 2 - 50 * k, 300 * k, 100 * k, "centred");
    // The same element in canvas units, free of the scale: on 1024x768 the canvas is 1280 by 960,
    // so it starts at 490, 430.
    expectRect(centred.rect(), s.canvas.x / 2 - 150, s.canvas.y / 2 - 50, 300, 100, "centred, canvas units");
    EXPECT_NEAR(centred.screenCenter().x, W / 2, 1e-3f);
    EXPECT_NEAR(centred.screenCenter().y, H / 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAcrossScreens,
                         ::testing::Values(Screen{1280, 720, 1.f, {1280, 720}}, Screen{1920, 1080, 1.5f, {1280, 720}},
                                           Screen{2560, 1080, 1.5f, {1706.667f, 720}},
                                           Screen{1024, 768, 0.8f, {1280, 960}}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AResizeTakesEffectWithoutAFrame) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& corner = ui::makeElement(canvas.object(), "Pause_button", Place::at({1, 1}, {100, 100}));
    expectRect(corner.screenRect(), 1180, 0, 100, 100, "1280x720");
    // No step follows, so the rect asked for next must already use the new size: the scale becomes
    // 1.5 and the 100 units become 150 pixels.
    setScreen(2560, 1080);
    expectRect(corner.screenRect(), 2560 - 150, 0, 150, 150, "2560x1080");
}

TEST_F(LayoutTest, AnchorsPivotAndPositionUseYUpInsideTheParent) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& parent = ui::makeElement(canvas.object(), "Panel", Place::center({400, 200}));
    Place bottomHalf = Place::fill();
    // With anchors from 0 to 0.5 in height and y up, the element takes the lower 100 of the
    // parent's 200 units, which is y 360 to 460 on screen.
    bottomHalf.anchorMax = {1.f, 0.5f};
    auto& lower = ui::makeElement(parent.object(), "Lower", bottomHalf);
    // The parent's top-left corner is at 440, 260. Moving 10 right and -20 up, which is 20 down,
    // gives 450, 280.
    auto& topLeft = ui::makeElement(parent.object(), "Badge", Place::at({0, 1}, {50, 30}, {10, -20}));
    auto& raised = ui::makeElement(parent.object(), "Raised", Place::center({20, 20}, {0, 30}));

    expectRect(parent.screenRect(), 440, 260, 400, 200, "parent");
    expectRect(lower.screenRect(), 440, 360, 400, 100, "anchored to the bottom half");
    expectRect(topLeft.screenRect(), 450, 280, 50, 30, "top-left, moved right and down");
    EXPECT_NEAR(raised.screenCenter().y, 330.f, 1e-3f) << "a positive y moves up the screen";
    // The element's bottom-left corner is at 440, 460 on screen, so this point lies 10 to the
    // right of it and 10 above.
    const std::optional<vec2> local = lower.screenToLocal({450, 450});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 10.f, 1e-3f);
    EXPECT_NEAR(local->y, 10.f, 1e-3f) << "local units start at the bottom-left, y up";
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformApply) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& turned = ui::makeElement(canvas.object(), "Needle", Place::center({200, 100}));
    // A quarter turn about the centre swaps width and height: 200 by 100 around 640, 360 becomes x
    // 590 to 690 and y 260 to 460.
    turned.transform().setLocalEulerAngles({0, 0, 90});
    expectRect(turned.screenRect(), 590, 260, 100, 200, "turned a quarter");
    EXPECT_FALSE(turned.containsScreenPoint({720, 360})) << "inside the unturned rect only";
    EXPECT_TRUE(turned.containsScreenPoint({640, 280}));
    // Corner 0 starts 100 left of the centre and 50 below it. Turned anticlockwise it ends 50
    // right and 100 below, which is 690, 460 on screen.
    const auto corners = turned.worldCorners();
    EXPECT_NEAR(corners[0].x, 690.f, 1e-3f);  // the rect's bottom-left turned anticlockwise
    EXPECT_NEAR(corners[0].y, 460.f, 1e-3f);

    auto& aboutCorner = ui::makeElement(canvas.object(), "Flag", Place::center({200, 100}));
    // The pivot is what anchoredPosition places, so the bottom-left corner now sits at 640, 360.
    // The turn then sends the width upwards and the height to the left.
    aboutCorner.pivot = {0.f, 0.f};
    aboutCorner.transform().setLocalEulerAngles({0, 0, 90});
    expectRect(aboutCorner.screenRect(), 540, 160, 100, 200, "turned about its bottom-left pivot");

    auto& squashed = ui::makeElement(canvas.object(), "Squashed", Place::center({100, 100}));
    squashed.transform().setLocalScale({2.f, 0.5f, 1.f});
    // The parent doubles the offset of 50 to 100 and the width of 100 to 200, and halves the
    // height to 50. The centre lands at 740, 360, so the left edge is 640.
    auto& child = ui::makeElement(squashed.object(), "Child", Place::center({100, 100}, {50, 0}));
    expectRect(child.screenRect(), 640 + 100 - 100, 360 - 25, 200, 50, "a parent's scale carries over");

    // A zero scale flattens the element to no width and cannot be inverted. Both queries must
    // answer no, the second with an empty optional, not with a division by zero.
    squashed.transform().setLocalScale({0.f, 1.f, 1.f});
    EXPECT_FALSE(child.containsScreenPoint({640, 360}));
    EXPECT_FALSE(child.screenToLocal({640, 360}));
}

TEST_F(LayoutTest, WithoutACanvasTheScreenIsTheParent) {
    setScreen(800, 600);
    SceneObject& loose = engine.createObject("Loose");
    Place::fill(5).applyTo(loose.addComponent<ui::RectTransform>());
    expectRect(loose.getComponent<ui::RectTransform>()->screenRect(), 5, 5, 790, 590, "screen pixels");
}

TEST_F(LayoutTest, AReferenceSizeThatIsNotPositiveFallsBackAndIsLogged) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Broken");
    canvas.referenceSize = {0, -1};
    setScreen(2560, 1440);
    EXPECT_NEAR(canvas.scale(), 2.f, 1e-5f);
    // Asked twice on purpose: the fallback gives 2560 / 1280 = 2 both times, but the message may
    // be logged only once.
    EXPECT_NEAR(canvas.scale(), 2.f, 1e-5f);
    EXPECT_EQ(logsWith("reference size").size(), 1u);
}

}  // namespace
}  // namespace sp::test
