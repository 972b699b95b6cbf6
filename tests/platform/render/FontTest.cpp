// Text layout works without GL: the UI measures strings headless.
#include "platform/render/Font.h"
#include "platform/render/Image.h"

#include "platform/engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <bit>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sp {
namespace {

class FontTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to measure with
    // a font that did not load.
    void SetUp() override { ASSERT_TRUE(font().valid()) << "DejaVu Sans must be installed"; }
    static Font& font() { return Font::regular(); }

    // The union of the glyph rectangles: the ink of the text.
    static Rect ink(const TextLayout& l) {
        // Bounds is three-dimensional, so z is held at 0. At least one quad is needed for a
        // meaningful rectangle, which holds for the texts passed in below.
        Bounds b;
        for (const GlyphQuad& q : l.quads) {
            b.add({q.rect.x, q.rect.y, 0.f});
            b.add({q.rect.right(), q.rect.bottom(), 0.f});
        }
        return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
    }
};

TEST_F(FontTest, WidthGrowsWithTheStringAndTheSize) {
    float last = 0.f;
    // Each string begins with the one before it, so its width must be strictly greater.
    for (const char* s : {"i", "ii", "iii", "iiii W", "iiii WW"}) {
        const float w = font().measure(s, 20.f).x;
        EXPECT_GT(w, last) << s;
        last = w;
    }
    // Width scales linearly with the size, to within a hundredth of a pixel, so measuring does not
    // round advances to whole pixels.
    EXPECT_NEAR(font().measure("Hello", 40.f).x, 2.f * font().measure("Hello", 20.f).x, 0.01f);
    // Height depends on the number of lines alone, not on which letters are in them.
    EXPECT_NEAR(font().measure("Hello", 20.f).y, font().lineHeight(20.f), 1e-4f);
    EXPECT_NEAR(font().measure("a\nb\nc", 20.f).y, 3.f * font().lineHeight(20.f), 1e-3f);
    // Trailing spaces do not widen a line.
    EXPECT_FLOAT_EQ(font().measure("abc   ", 20.f).x, font().measure("abc", 20.f).x);
    // An empty string has no height either, rather than the height of one blank line.
    EXPECT_EQ(font().measure("", 20.f), glm::vec2(0.f));
}

TEST_F(FontTest, AlignmentPlacesTheBlockInItsRect) {
    // The centre is (250, 90) and the far edges are x = 400 and y = 130. The checks on bounds
    // concern the line box and are tight, while those on ink are looser because a glyph's
    // rectangle need not touch the edge of its line box.
    const Rect box{100.f, 50.f, 300.f, 80.f};
    const TextLayout centred = font().layout("Centred", 24.f, box, HAlign::Center, VAlign::Middle);
    const Rect c = ink(centred);
    EXPECT_NEAR(c.center().x, box.center().x, 1.5f);
    // The line box is centred; capitals sit a little above its middle, well within a couple of pixels.
    EXPECT_NEAR(centred.bounds.center().y, box.center().y, 0.6f);
    EXPECT_NEAR(c.center().y, box.center().y, 3.f);

    const TextLayout left = font().layout("Left", 24.f, box, HAlign::Left, VAlign::Top);
    EXPECT_NEAR(ink(left).x, box.x, 3.f);
    EXPECT_NEAR(left.bounds.y, box.y, 0.6f);
    const TextLayout right = font().layout("Right", 24.f, box, HAlign::Right, VAlign::Bottom);
    EXPECT_NEAR(ink(right).right(), box.right(), 3.f);
    EXPECT_NEAR(right.bounds.bottom(), box.bottom(), 0.6f);
    EXPECT_EQ(left.lines, 1);
}

TEST_F(FontTest, WrappingBreaksAtSpacesToFitTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const float width = 120.f;
    const TextLayout l = font().layout(text, 18.f, {0, 0, width, 500}, HAlign::Left, VAlign::Top, true);
    EXPECT_GT(l.lines, 2);
    EXPECT_LE(l.bounds.w, width);
    EXPECT_LE(ink(l).right(), width + 1.f);
    EXPECT_EQ(font().measure(text, 18.f, width).y, l.lines * font().lineHeight(18.f));
    // Same glyphs as unwrapped, spaces aside.
    const TextLayout flat = font().layout(text, 18.f, {0, 0, 1000, 50});
    EXPECT_EQ(l.quads.size(), flat.quads.size());
    EXPECT_EQ(flat.lines, 1);
    // A word wider than the box is split rather than overflowing.
    const TextLayout longWord = font().layout("Supercalifragilistic", 18.f, {0, 0, 60, 500}, HAlign::Left, VAlign::Top,
                                              true);
    EXPECT_GT(longWord.lines, 1);
    EXPECT_LE(longWord.bounds.w, 60.f);
}

TEST_F(FontTest, GlyphsComeFromBakedCoverage) {
    const TextLayout l = font().layout("Ag", 32.f, {0, 0, 200, 60});
    ASSERT_EQ(l.quads.size(), 2u);
    for (const GlyphQuad& q : l.quads) {
        ASSERT_NE(q.page, nullptr);
        // Coverage is one byte per texel, stored row by row, so a texel's index is its row times
        // the page width plus its column. Counting those above half coverage shows that the source
        // rectangle points at real ink and not at an empty part of the page.
        int inked = 0;
        for (int y = 0; y < q.srcH; ++y)
            for (int x = 0; x < q.srcW; ++x) inked += q.page->coverage[(q.srcY + y) * q.page->width + q.srcX + x] > 128;
        EXPECT_GT(inked, 20);
        // The uvs are the source rectangle divided by the page size; multiplying back must give
        // whole texels.
        EXPECT_NEAR(q.uv0.x * q.page->width, q.srcX, 1e-3f);
        EXPECT_NEAR((q.uv1.y - q.uv0.y) * q.page->height, q.srcH, 1e-3f);
    }
    // A new code point at a baked size adds to the page and bumps its version.
    const FontAtlasPage* page = l.quads[0].page;
    const uint32_t before = page->version;
    // This works only while sharp s has not yet been baked at 32 pixels on this font, because a
    // cached glyph leaves the version alone.
    font().layout("\xc3\x9f", 32.f, {0, 0, 100, 50});  // sharp s, not in the ASCII set baked up front
    EXPECT_GT(page->version, before);
    const uint32_t after = page->version;
    font().layout("\xc3\x9f", 32.f, {0, 0, 100, 50});
    EXPECT_EQ(page->version, after) << "baked glyphs are cached";
}

// Pages are sized to what a size needs: the printable ASCII set and a few accented capitals
// (taller than any ASCII glyph) still share one page, inside it and without overlapping.
TEST_F(FontTest, EachSizeFitsItsGlyphsOnOnePage) {
    std::string text;
    for (char c = 33; c < 127; ++c) text += c;
    text += "\xc3\x80\xc3\x89\xc3\x96\xc3\x85";  // A grave, E acute, O diaeresis, A ring
    for (float px : {9.f, 15.f, 21.f, 33.f, 48.f, 49.f, 76.f, 128.f, 129.f, 200.f}) {
        SCOPED_TRACE(px);
        const TextLayout l = font().layout(text, px, {0, 0, 1e6f, 1e4f});
        ASSERT_EQ(l.quads.size(), text.size() - 8 + 4);
        const FontAtlasPage* page = l.quads[0].page;
        ASSERT_NE(page, nullptr);
        // A power-of-two side would make a software driver build text's sampling code apart from the pictures'.
        EXPECT_FALSE(std::has_single_bit(static_cast<unsigned>(page->width))) << page->width;
        EXPECT_FALSE(std::has_single_bit(static_cast<unsigned>(page->height))) << page->height;
        for (size_t i = 0; i < l.quads.size(); ++i) {
            const GlyphQuad& a = l.quads[i];
            EXPECT_EQ(a.page, page) << "glyph " << i << " went to another page";
            EXPECT_TRUE(a.srcX >= 0 && a.srcY >= 0 && a.srcX + a.srcW <= page->width && a.srcY + a.srcH <= page->height);
            for (size_t j = 0; j < i; ++j) {
                const GlyphQuad& b = l.quads[j];
                if (b.page != a.page) continue;
                const bool apart = a.srcX + a.srcW <= b.srcX || b.srcX + b.srcW <= a.srcX || a.srcY + a.srcH <= b.srcY ||
                                   b.srcY + b.srcH <= a.srcY;
                EXPECT_TRUE(apart) << "glyphs " << j << " and " << i << " overlap";
            }
        }
    }
}

TEST_F(FontTest, DrawsTextIntoAnImage) {
    Image img(200, 50, kBlack);
    const glm::vec2 size = img.drawText(font(), 28.f, "Strike", {0, 0, 200, 50}, kWhite, HAlign::Center, VAlign::Middle);
    EXPECT_GT(size.x, 50.f);
    // White text on black makes the red channel a measure of brightness, so this counts pixels
    // that are more than half lit.
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) lit += img.at(x, y).r > 128;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(img.at(2, 2).r, 0) << "outside the text stays untouched";
}

TEST(Utf8Test, DecodesLatinAndRejectsMalformedBytes) {
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    };
    const Case cases[] = {
        {"abc", {'a', 'b', 'c'}},
        {"caf\xc3\xa9", {'c', 'a', 'f', 0xe9}},
        {"\xe2\x82\xac", {0x20ac}},
        {"\xf0\x9f\x98\x80", {0x1f600}},
        {"a\xff"
         "b",
         {'a', 0xfffd, 'b'}},
        {"\xc3", {0xfffd}},                          // cut short
        {"\xc0\xaf", {0xfffd, 0xfffd}},              // overlong
        {"\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}},  // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(FontLoadTest, MissingOrBrokenFontsFailCleanly) {
    // Taking the lines also empties the log, so messages from earlier tests do not upset the count
    // below.
    takeLogLines();
    Font f;
    EXPECT_FALSE(f.loadFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(f.loadMemory({1, 2, 3, 4}, "junk"));
    EXPECT_FALSE(f.valid());
    EXPECT_EQ(f.measure("abc", 20.f), glm::vec2(0.f));
    EXPECT_TRUE(f.layout("abc", 20.f, {0, 0, 100, 20}).quads.empty());
    const auto lines = takeLogLines();
    // One line for each failed load. Measuring and laying out with the unloaded font came before
    // this and must add none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_NE(lines[1].find("junk"), std::string::npos);
}

TEST(FontLoadTest, DroppedGlyphsAreBakedAgainTheSameOnFreshPages) {
    // A separate font, so that dropping glyphs does not remove pages that other tests reach
    // through Font::regular().
    Font f;
    ASSERT_TRUE(f.loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const TextLayout before = f.layout("BIG 42", 90.f, {0, 0, 800, 200});
    ASSERT_EQ(f.pageCount(), 1u);
    const uint64_t oldId = f.page(0).id;
    // The bytes are copied, since the page itself is gone after the drop. For the same reason only
    // the positions in the earlier layout are read afterwards, not its page pointers.
    const std::vector<uint8_t> oldCoverage = f.page(0).coverage;
    f.dropGlyphs();
    EXPECT_EQ(f.pageCount(), 0u);
    const TextLayout after = f.layout("BIG 42", 90.f, {0, 0, 800, 200});
    ASSERT_EQ(f.pageCount(), 1u);
    EXPECT_GT(f.page(0).id, oldId) << "a renderer never takes the new page for the old one";
    // Baking the same text at the same size fills a fresh page byte for byte as before, so nothing
    // of the dropped page may influence the new one.
    EXPECT_EQ(f.page(0).coverage, oldCoverage);
    ASSERT_EQ(after.quads.size(), before.quads.size());
    for (size_t i = 0; i < after.quads.size(); ++i) EXPECT_EQ(after.quads[i].rect.x, before.quads[i].rect.x) << i;
}

TEST(FontLoadTest, AFileLoadsTheSameFaceAsItsBytesAndJunkOnDiskIsRejected) {
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "DejaVu Sans must be installed";
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Font fromFile, fromBytes;
    ASSERT_TRUE(fromFile.loadFile(path));
    ASSERT_TRUE(fromBytes.loadMemory(std::move(bytes), "copy"));
    const TextLayout a = fromFile.layout("Wave 3 AVAST", 31.f, {0, 0, 400, 40});
    const TextLayout b = fromBytes.layout("Wave 3 AVAST", 31.f, {0, 0, 400, 40});
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) {
        EXPECT_EQ(a.quads[i].rect.x, b.quads[i].rect.x) << i;
        EXPECT_EQ(a.quads[i].srcW, b.quads[i].srcW) << i;
    }
    EXPECT_EQ(fromFile.page(0).coverage, fromBytes.page(0).coverage);

    const sp::test::TempDir dir;
    const std::string junk = dir.file("junk.ttf");
    std::ofstream(junk, std::ios::binary) << "not a font at all, only words";
    takeLogLines();
    Font f;
    EXPECT_FALSE(f.loadFile(junk));
    EXPECT_FALSE(f.valid());
    EXPECT_EQ(f.measure("abc", 20.f), glm::vec2(0.f));
    const auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(junk), std::string::npos);
}

}  // namespace
}  // namespace sp
