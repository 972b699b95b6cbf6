#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace sp {
namespace {

constexpr Ease kAll[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic, Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                         Ease::InBack,   Ease::OutBack,    Ease::InBounce, Ease::OutBounce};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAll) {
        // The curve's number goes into any failure message, since the loop would otherwise not say
        // which curve failed.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(e, 1.0f), 1.0f, 1e-6f);
        // Compared exactly, while the end points themselves are allowed a small rounding error.
        EXPECT_EQ(ease(e, -3.0f), ease(e, 0.0f));
        EXPECT_EQ(ease(e, 7.0f), ease(e, 1.0f));
    }
}

TEST(Ease, HandComputedValues) {
    struct Case {
        Ease e;
        float t, expected;
    };
    // InOutQuad mirrors its halves: 2 * 0.25^2 = 0.125 at 0.25, and 1 - 0.125 = 0.875 at 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
        // Bounce: 7.5625 t^2 on the first arc, then arcs peaking at 0.75, 0.9375, 0.984375 below 1.
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 1.0f - 0.765625f},
        // Back overshoots: 1 + 0.25 * (2.70158 * -0.5 + 1.70158).
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.e) << " at " << c.t);
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f);
    }
}

}  // namespace
}  // namespace sp
