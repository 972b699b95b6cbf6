/*
 * Checks the seeded generator and the noise function by sampling them many times. Integer ranges
 * leave out their upper bound, float ranges may reach both, equal seeds give equal sequences, and
 * noise stays within 0 to 1 with small steps between neighbouring points.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

namespace sp {
namespace {

TEST(RandomTest, IntRangesExcludeTheTopFloatRangesIncludeBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    // An empty range gives back its bound, and a range one wide can only give its lower end.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(-3, -2), -3);
    for (int i = 0; i < 2000; ++i) {
        const float f = r.range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    float prev = perlinNoise(0.f, 0.3f);
    // Started at opposite ends of the allowed range, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 1; i < 1000; ++i) {
        const float v = perlinNoise(i * 0.01f, 0.3f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        EXPECT_LT(std::fabs(v - prev), 0.05f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        prev = v;
    }
    EXPECT_GT(hi - lo, 0.2f) << "it varies";
    EXPECT_EQ(perlinNoise(3.7f, -1.2f), perlinNoise(3.7f, -1.2f));
}

}  // namespace
}  // namespace sp
