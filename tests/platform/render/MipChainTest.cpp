#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sp {
namespace {

struct ChainCase {
    int w, h;
    std::vector<std::pair<int, int>> sizes;  // levels 1.. as GL numbers them
};

// Each side is halved rounding down, but not below 1, until both are 1: 5x3 gives 2x1, then 1x1. A
// 1x1 picture has no further levels.
TEST(MipChain, LevelSizesFollowGlDownToOneTexel) {
    const ChainCase cases[] = {
        {1, 1, {}},
        {2, 2, {{1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
    };
    for (const ChainCase& c : cases) {
        const std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 2, 7);
        const std::vector<MipLevel> chain = buildMipChain(px.data(), c.w, c.h, 2);
        // Stops here on a mismatch, since the loop uses the chain's length to index the expected
        // sizes.
        ASSERT_EQ(chain.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(chain[i].height, c.sizes[i].second);
            EXPECT_EQ(chain[i].pixels.size(), static_cast<size_t>(chain[i].width) * chain[i].height * 2);
            for (uint8_t v : chain[i].pixels) EXPECT_EQ(v, 7);  // a flat picture stays flat
        }
    }
}

TEST(MipChain, TexelsAreRoundedBlockMeansPerChannel) {
    // 2x2, two channels: the first averages 0, 1, 2, 3 (1.5 rounds up), the second is 255 everywhere.
    const uint8_t px[] = {0, 255, 1, 255, 2, 255, 3, 255};
    const std::vector<MipLevel> chain = buildMipChain(px, 2, 2, 2);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].pixels, (std::vector<uint8_t>{2, 255}));

    // 3x1: the odd column folds into the last texel instead of being dropped.
    const uint8_t row[] = {0, 0, 90};
    // One texel covers the whole row: (0 + 0 + 90) / 3 = 30. Without the odd column it would be 0.
    const std::vector<MipLevel> folded = buildMipChain(row, 3, 1, 1);
    ASSERT_EQ(folded.size(), 1u);
    EXPECT_EQ(folded[0].pixels, (std::vector<uint8_t>{30}));

    // 4x4 checker of 0 and 200 in one channel: every level is a flat 100.
    std::vector<uint8_t> checker(16);
    // Each 2x2 block holds two of either value, so the first level is already 100 and later ones
    // average equal texels.
    for (int i = 0; i < 16; ++i) checker[i] = ((i % 4) + (i / 4)) % 2 ? 200 : 0;
    for (const MipLevel& l : buildMipChain(checker.data(), 4, 4, 1))
        for (uint8_t v : l.pixels) EXPECT_EQ(v, 100);
}

// The plain definition, texel by texel, against which the quick inner loop is checked.
uint8_t referenceTexel(const std::vector<uint8_t>& src, int sw, int sh, int ch, int x, int y, int c, int dw, int dh) {
    // On a side of length 1 both entries clamp to 0. The same texel is then counted twice in sum
    // and in n, which leaves the mean unchanged.
    std::vector<int> xs{std::min(2 * x, sw - 1), std::min(2 * x + 1, sw - 1)};
    std::vector<int> ys{std::min(2 * y, sh - 1), std::min(2 * y + 1, sh - 1)};
    // From 7 columns to 3, the last texel x = 2 takes columns 4 and 5 and here also 6. A block can
    // thus hold 4, 6 or 9 samples.
    if (sw % 2 && sw > 1 && x == dw - 1) xs.push_back(sw - 1);
    if (sh % 2 && sh > 1 && y == dh - 1) ys.push_back(sh - 1);
    unsigned sum = 0;
    for (int yy : ys)
        for (int xx : xs) sum += src[(static_cast<size_t>(yy) * sw + xx) * ch + c];
    const unsigned n = static_cast<unsigned>(xs.size() * ys.size());
    // Adding half the divisor rounds to nearest, halves upward: (6 + 2) / 4 = 2 for a mean of 1.5.
    return static_cast<uint8_t>((sum + n / 2) / n);
}

TEST(MipChain, EveryLevelMatchesThePlainDefinitionOnOddAndEvenSizes) {
    const std::pair<int, int> sizes[] = {{6, 4}, {7, 5}, {9, 2}, {2, 9}, {13, 1}, {16, 11}};
    uint32_t seed = 12345;
    // Four channels take a path of their own, all of a texel at once.
    for (const int ch : {3, 4})
        for (auto [w, h] : sizes) {
            std::vector<uint8_t> level(static_cast<size_t>(w) * h * ch);
            for (uint8_t& v : level) v = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
            int sw = w, sh = h;
            for (const MipLevel& l : buildMipChain(level.data(), w, h, ch)) {
                for (int y = 0; y < l.height; ++y)
                    for (int x = 0; x < l.width; ++x)
                        for (int c = 0; c < ch; ++c)
                            ASSERT_EQ(l.pixels[(static_cast<size_t>(y) * l.width + x) * ch + c],
                                      referenceTexel(level, sw, sh, ch, x, y, c, l.width, l.height))
                                << ch << " channels, " << w << "x" << h << " at level " << l.width << "x" << l.height
                                << " (" << x << "," << y << ") channel " << c;
                level = l.pixels;
                sw = l.width;
                sh = l.height;
            }
        }
}

TEST(MipChain, RejectsWhatItCannotHalve) {
    const uint8_t px[16] = {};
    EXPECT_TRUE(buildMipChain(nullptr, 4, 4, 1).empty());
    EXPECT_TRUE(buildMipChain(px, 0, 4, 1).empty());
    EXPECT_TRUE(buildMipChain(px, 2, 2, 0).empty());
    // Five channels would need 20 bytes and px has 16, so the refusal has to come before the
    // pixels are read.
    EXPECT_TRUE(buildMipChain(px, 2, 2, 5).empty());
}

}  // namespace
}  // namespace sp
