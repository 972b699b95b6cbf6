#include "platform/render/Image.h"

#include "GlTestSupport.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cmath>

namespace sp {
namespace {

// Sum of alpha over the image, in pixels: the painted area.
float coverage(const Image& img) {
    // A new image is transparent, so alpha comes only from the shape. A pixel half covered by an
    // edge adds about 0.5.
    float sum = 0.f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) sum += img.at(x, y).a / 255.f;
    return sum;
}

TEST(ImageTest, ShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* name;
        std::function<void(Image&)> draw;
        float area;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"disc",
         [](Image& i) {
             i.fillCircle({32, 32}, 20.f, kWhite);
         },
         pi * 400.f},
        {"ring",
         [](Image& i) {
             i.strokeCircle({32, 32}, 20.f, 4.f, kWhite);
         },
         pi * (22.f * 22.f - 18.f * 18.f)},
        {"quarter arc",
         [](Image& i) {
             i.arc({32, 32}, 20.f, 4.f, 0.f, 90.f, kWhite);
         },
         pi * (22.f * 22.f - 18.f * 18.f) / 4.f},
        {"sector",
         [](Image& i) {
             i.fillSector({32, 32}, 20.f, 90.f, 180.f, kWhite);
         },
         pi * 200.f},
        {"fractional rect",
         [](Image& i) {
             i.fillRect({10.5f, 10.25f, 20.f, 10.5f}, kWhite);
         },
         210.f},
        {"rounded rect",
         [](Image& i) {
             i.fillRoundedRect({8, 8, 48, 32}, 8.f, kWhite);
         },
         48.f * 32.f - (4.f - pi) * 64.f},
        {"line",
         [](Image& i) {
             i.line({10, 10}, {50, 40}, 4.f, kWhite);
         },
         50.f * 4.f + pi * 4.f},
        {"triangle",
         [](Image& i) {
             i.fillPolygon({{10, 50}, {32, 10}, {54, 50}}, kWhite);
         },
         0.5f * 44.f * 40.f},
    };
    for (const Case& c : cases) {
        Image img(64, 64);
        c.draw(img);
        EXPECT_NEAR(coverage(img), c.area, c.area * 0.02f + 2.f) << c.name;
    }
}

TEST(ImageTest, ArcStartsAtTheTopAndRunsClockwise) {
    Image img(64, 64);
    img.arc({32, 32}, 20.f, 6.f, 0.f, 90.f, kWhite);
    // Offset (14, -14) is about 19.8 from the centre, within the stroke's 17 to 23, and y grows
    // downwards.
    EXPECT_GT(img.at(32 + 14, 32 - 14).a, 250);  // top-right: inside the sweep
    EXPECT_EQ(img.at(32 - 14, 32 - 14).a, 0);    // top-left
    EXPECT_EQ(img.at(32 + 14, 32 + 14).a, 0);    // bottom-right
}

TEST(ImageTest, EdgesAreAntiAliased) {
    Image img(64, 64);
    img.fillCircle({32, 32}, 20.f, kWhite);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        // Row 20 meets the circle near x = 15.6 and x = 48.4, so each side must give at least one
        // partly covered pixel.
        const int a = img.at(x, 20).a;  // a chord through the edge
        partial += a > 10 && a < 245;
    }
    EXPECT_GE(partial, 2);
    EXPECT_EQ(img.at(32, 32).a, 255);
    EXPECT_EQ(img.at(2, 2).a, 0);
}

TEST(ImageTest, BlendsOverWithStraightAlpha) {
    Image img(4, 4, glm::vec4(0, 0, 1, 1));
    img.blend(0, 0, glm::vec4(1, 0, 0, 0.5f));
    const Rgba8 over = img.at(0, 0);
    // Half of red and half of blue are 127.5 each, hence the tolerance of one.
    EXPECT_NEAR(over.r, 128, 1);
    EXPECT_NEAR(over.b, 127, 1);
    EXPECT_EQ(over.a, 255);
    // Over transparent the colour stays pure and only alpha reflects the coverage.
    Image clear(4, 4);
    clear.blend(1, 1, glm::vec4(1, 0.5f, 0, 1), 0.25f);
    // Coverage scales alpha alone: 0.25 * 255 rounds to 64. Premultiplied storage would have
    // darkened the red to 64 too.
    EXPECT_EQ(clear.at(1, 1), (Rgba8{255, 128, 0, 64}));
    clear.blend(-1, 99, kWhite);  // outside: ignored
}

TEST(ImageTest, GradientsAndScaledCopies) {
    Image img(10, 100);
    img.fillGradient({0, 0, 10, 100}, kBlack, kWhite);
    EXPECT_LT(img.at(5, 1).r, 10);
    EXPECT_NEAR(img.at(5, 50).r, 128, 3);
    EXPECT_GT(img.at(5, 98).r, 245);

    Image src(2, 2, rgb(0xff0000));
    src.set(1, 1, {0, 0, 255, 255});
    Image dst(20, 20);
    dst.drawImage(src, {0, 0, 20, 20});
    // Each source texel spreads over 10 pixels. Pixel 2 samples at 0.25, before the first texel's
    // centre at 0.5, and pixel 17 at 1.75, past the last centre at 1.5, so neither is a mixture.
    EXPECT_EQ(dst.at(2, 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(dst.at(17, 17), (Rgba8{0, 0, 255, 255}));
    // Half-transparent texels do not darken their neighbours when filtered.
    Image dot(2, 1, glm::vec4(1, 1, 1, 0));
    dot.set(0, 0, {255, 255, 255, 255});
    Image wide(20, 1);
    wide.drawImage(dot, {0, 0, 20, 1});
    // Pixel 10 samples at 1.05, between the centres at 0.5 and 1.5, so alpha is roughly 45 percent
    // while the colour stays full white.
    const Rgba8 mid = wide.at(10, 0);
    EXPECT_GT(mid.a, 40);
    EXPECT_LT(mid.a, 215);
    EXPECT_EQ(mid.r, 255);
}

TEST(ImageTest, SavesPngsThatReadBack) {
    Image img(33, 17, rgb(0x204060));
    img.fillCircle({16, 8}, 6.f, rgb(0xffcc00, 0.5f));
    const std::string path = (test::testOutputDir() / "roundtrip.png").string();
    ASSERT_TRUE(img.savePng(path));
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so the buffer lines up with the
    // image's own pixels.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 17);
    EXPECT_TRUE(std::equal(img.pixels().begin(), img.pixels().end(), data));
    stbi_image_free(data);

    img.flipVertical();
    EXPECT_EQ(img.at(0, 0), Image(33, 17, rgb(0x204060)).at(0, 16));

    takeLogLines();
    EXPECT_FALSE(img.savePng("/nonexistent/dir/x.png"));
    // An empty image is refused even though this path was written a moment ago. Each of the two
    // failures logs one line.
    EXPECT_FALSE(Image().savePng(path));
    EXPECT_EQ(takeLogLines().size(), 2u);
}

}  // namespace
}  // namespace sp
