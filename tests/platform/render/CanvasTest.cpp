// Canvas geometry on the CPU; the offscreen frame test checks the same things in pixels.
#include "platform/render/Canvas2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

// Total area covered by the canvas triangles.
float area(const Canvas2D& c, size_t firstIndex = 0) {
    // Half the cross product of two edges is a triangle's area, and the absolute value makes
    // winding irrelevant. Overlapping triangles count twice, so a matching total rules out doubled
    // geometry as well as missing pieces.
    float sum = 0.f;
    const auto& v = c.vertices();
    const auto& idx = c.indices();
    for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, d = v[idx[i + 2]].pos;
        sum += std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
    }
    return sum;
}

bool covers(const Canvas2D& c, glm::vec2 p) {
    const auto& v = c.vertices();
    const auto& idx = c.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, d = v[idx[i + 2]].pos;
        auto side = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 q) {
            return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
        };
        const float s0 = side(a, b, p), s1 = side(b, d, p), s2 = side(d, a, p);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

// The 100 x 100 square at the origin lets fill amounts be read straight as coordinates and areas:
// 0.3 of it is 30 wide and covers 3000.
CanvasQuad filled(FillMode mode, float amount, bool invert = false) {
    CanvasQuad q;
    q.rect = {0.f, 0.f, 100.f, 100.f};
    q.fill = mode;
    q.fillAmount = amount;
    q.fillInvert = invert;
    return q;
}

TEST(CanvasTest, RadialFillSweepsClockwiseFromTheTop) {
    struct Case {
        float amount;
        bool invert;
        float area;  // of a 100 x 100 square
        std::vector<glm::vec2> in, out;
    };
    const Case cases[] = {
        {0.25f, false, 2500.f, {{75, 25}}, {{25, 25}, {25, 75}, {75, 75}}},
        {0.5f, false, 5000.f, {{75, 25}, {75, 75}}, {{25, 25}, {25, 75}}},
        {0.75f, false, 7500.f, {{75, 25}, {75, 75}, {25, 75}}, {{25, 25}}},
        {0.125f, false, 1250.f, {{60, 10}}, {{90, 40}, {40, 10}}},
        {0.25f, true, 2500.f, {{25, 25}}, {{75, 25}, {25, 75}, {75, 75}}},
        {1.f, false, 10000.f, {{5, 5}, {95, 95}}, {}},
    };
    for (const Case& c : cases) {
        Canvas2D canvas;
        canvas.begin({200, 200});
        canvas.quad(filled(FillMode::Radial360, c.amount, c.invert));
        EXPECT_NEAR(area(canvas), c.area, 0.5f) << c.amount << (c.invert ? " inverted" : "");
        for (glm::vec2 p : c.in) EXPECT_TRUE(covers(canvas, p)) << c.amount << " at " << p.x << "," << p.y;
        for (glm::vec2 p : c.out) EXPECT_FALSE(covers(canvas, p)) << c.amount << " at " << p.x << "," << p.y;
    }
    Canvas2D none;
    none.begin({200, 200});
    none.quad(filled(FillMode::Radial360, 0.f));
    EXPECT_TRUE(none.indices().empty());
}

TEST(CanvasTest, LinearFillsGrowFromTheirEdge) {
    Canvas2D c;
    c.begin({200, 200});
    c.quad(filled(FillMode::Horizontal, 0.3f));
    EXPECT_NEAR(area(c), 3000.f, 0.1f);
    EXPECT_TRUE(covers(c, {10, 50}));
    EXPECT_FALSE(covers(c, {50, 50}));
    // Uvs are cut with the rectangle, so a texture is revealed rather than squeezed.
    float maxU = 0.f;
    // The cut edge is at x = 30 of 100, so the largest u must be 0.3; a squeezed texture would
    // still reach 1.
    for (const CanvasVertex& v : c.vertices()) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.3f, 1e-5f);

    c.begin({200, 200});
    // A quarter keeps y from 75 to 100, since the fill rises from the lower edge. The inverted
    // horizontal fill below keeps x from 75 to 100.
    c.quad(filled(FillMode::Vertical, 0.25f));
    EXPECT_TRUE(covers(c, {50, 90}));  // from the bottom
    EXPECT_FALSE(covers(c, {50, 50}));
    c.begin({200, 200});
    c.quad(filled(FillMode::Horizontal, 0.25f, true));
    EXPECT_TRUE(covers(c, {90, 50}));  // from the right
}

TEST(CanvasTest, RotationTurnsClockwiseAboutThePivot) {
    Canvas2D c;
    c.begin({200, 200});
    CanvasQuad q;
    q.rect = {100, 100, 40, 10};
    // The angle is in degrees. An offset (x, y) from the pivot becomes (-y, x), so the 40 x 10 bar
    // ends up over x 90 to 100 and y 100 to 140. The point (130, 105) was inside before the turn
    // and no longer is.
    q.rotation = 90.f;
    q.pivot = {0.f, 0.f};  // top-left corner stays put
    c.quad(q);
    // A bar pointing right, turned clockwise on a y-down screen, points down.
    EXPECT_TRUE(covers(c, {95, 135}));
    EXPECT_FALSE(covers(c, {130, 105}));
    EXPECT_NEAR(area(c), 400.f, 0.1f);
}

TEST(CanvasTest, BatchesSplitOnTextureAndScissor) {
    Canvas2D c;
    c.begin({200, 200});
    c.rect({0, 0, 10, 10}, kWhite);
    c.rect({20, 0, 10, 10}, kWhite);             // same batch
    c.image({0, 20, 10, 10}, TextureHandle{7});  // new texture
    c.pushScissor({0, 0, 50, 50});
    c.pushScissor({25, 25, 100, 100});  // nested: the overlap
    c.rect({0, 0, 10, 10}, kWhite);
    c.popScissor();
    c.popScissor();
    c.rect({0, 0, 10, 10}, kWhite);
    ASSERT_EQ(c.batches().size(), 4u);
    EXPECT_EQ(c.batches()[0].indexCount, 12u);
    EXPECT_EQ(c.batches()[1].texture, TextureHandle{7});
    EXPECT_TRUE(c.batches()[2].scissor);
    const Rect s = c.batches()[2].scissorRect;
    EXPECT_EQ(s.x, 25.f);
    EXPECT_EQ(s.w, 25.f);
    EXPECT_FALSE(c.batches()[3].scissor);
    EXPECT_EQ(c.quadCount(), 5);
}

TEST(CanvasTest, PlainQuadsShareTextBatchesThroughTheWhiteTexel) {
    Font& font = Font::regular();
    ASSERT_TRUE(font.valid());
    Canvas2D c;
    c.begin({400, 400});
    c.rect({0, 0, 100, 30}, rgb(0x223344));  // panel, then its caption: one batch
    c.text(font, 16.f, "Caption", {0, 0, 100, 30}, kWhite);
    c.rect({0, 30, 100, 4}, kWhite);  // a rule under it: still the same batch
    c.image({0, 40, 20, 20}, TextureHandle{5});
    c.rect({0, 70, 100, 30}, kWhite);  // after an image: plain again
    ASSERT_EQ(c.batches().size(), 3u);
    const CanvasBatch& text = c.batches()[0];
    ASSERT_NE(text.fontPage, nullptr);
    EXPECT_EQ(text.indexCount, (2u + 7u) * 6u);
    const glm::vec2 white = text.fontPage->whiteUv;
    // The panel's and the rule's corners all sample the white texel, and it is fully covered.
    for (uint32_t i : {0u, 3u}) EXPECT_EQ(c.vertices()[i].uv, white);
    EXPECT_EQ(c.vertices()[c.batches()[1].firstVertex - 1].uv, white);
    const int wx = static_cast<int>(white.x * text.fontPage->width),
              wy = static_cast<int>(white.y * text.fontPage->height);
    EXPECT_EQ(text.fontPage->coverage[wy * text.fontPage->width + wx], 255);
    EXPECT_EQ(c.batches()[2].fontPage, nullptr);
    EXPECT_FALSE(c.batches()[2].texture);
}

TEST(CanvasTest, NineSliceKeepsCornersAndShrinksThemWhenTight) {
    Canvas2D c;
    c.begin({400, 400});
    c.nineSlice({0, 0, 200, 100}, TextureHandle{3}, {64, 64}, {16, 16, 16, 16});
    EXPECT_EQ(c.quadCount(), 9);
    EXPECT_NEAR(area(c), 200.f * 100.f, 0.1f);
    // The top-left piece is 16 x 16 and maps to the texture's 16-pixel corner.
    const CanvasVertex& corner = c.vertices()[2];
    EXPECT_EQ(corner.pos, glm::vec2(16, 16));
    EXPECT_NEAR(corner.uv.x, 0.25f, 1e-6f);
    // Starting again drops the earlier geometry; if it stayed, the area below would be 22000
    // instead of 2000.
    c.begin({400, 400});
    c.nineSlice({0, 0, 20, 100}, TextureHandle{3}, {64, 64}, {16, 16, 16, 16});
    EXPECT_NEAR(area(c), 20.f * 100.f, 0.1f);
    // The two 16-pixel borders need 32 pixels but only 20 are there, so each shrinks to 16 * 20 /
    // 32 = 10 and they meet without overlapping.
    EXPECT_EQ(c.vertices()[2].pos.x, 10.f);
}

TEST(CanvasTest, TextRunsUseFontPagesAndHonourPixelScale) {
    Font& font = Font::regular();
    ASSERT_TRUE(font.valid());
    Canvas2D c;
    c.begin({640, 360}, 2.f);  // a high-DPI screen: text is baked at twice the size
    const glm::vec2 size = c.text(font, 20.f, "Ready", {0, 0, 300, 40}, kWhite, HAlign::Center, VAlign::Middle);
    // The pixel scale affects only how finely glyphs are baked. The returned size stays in canvas
    // units and so matches a measurement that knows nothing of the scale.
    EXPECT_NEAR(size.x, font.measure("Ready", 20.f).x, 0.5f);
    ASSERT_EQ(c.batches().size(), 1u);
    EXPECT_NE(c.batches()[0].fontPage, nullptr);
    EXPECT_EQ(c.quadCount(), 5);
    float minX = 1e9f, maxX = -1e9f;
    for (const CanvasVertex& v : c.vertices()) minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
    // The box is 300 wide, so the glyphs centre on 150. The margin is there because glyph
    // rectangles do not fill the measured width evenly on both sides.
    EXPECT_NEAR((minX + maxX) * 0.5f, 150.f, 1.5f);
}

}  // namespace
}  // namespace sp
