#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/tween/Tweener.h"

namespace sp {
namespace {

// Property numbers only need to differ from each other on the same target.
constexpr int kAlpha = 1;
constexpr int kPosition = 2;

// The setters capture this, so a Target must stay at its address for as long as its tweens run.
// The fields start at -1, a value the tweens here do not begin from, and sets counts writes from
// both setters together.
struct Target {
    float alpha = -1.0f;
    glm::vec3 position{-1.0f};
    int sets = 0;
    auto alphaSetter() {
        return [this](float v) {
            alpha = v;
            ++sets;
        };
    }
    auto positionSetter() {
        return [this](const glm::vec3& v) {
            position = v;
            ++sets;
        };
    }
};

TEST(Tweener, LinearValuesAtChosenTimes) {
    Tweener tw;
    Target t;
    tw.tween(&t, kAlpha, 0.0f, 10.0f, 2.0f, t.alphaSetter());
    tw.tween(&t, kPosition, glm::vec3(0, 0, 0), glm::vec3(4, -8, 2), 2.0f, t.positionSetter());
    // A quarter of the 2 s duration: 10 * 0.25 = 2.5 for alpha, and (4, -8, 2) * 0.25 = (1, -2,
    // 0.5) for the position.
    tw.update(0.5f);
    EXPECT_FLOAT_EQ(t.alpha, 2.5f);
    EXPECT_EQ(t.position, glm::vec3(1, -2, 0.5f));
    tw.update(1.0f);
    EXPECT_FLOAT_EQ(t.alpha, 7.5f);
    tw.update(5.0f);  // overshooting dt lands exactly on the end value
    EXPECT_EQ(t.alpha, 10.0f);
    EXPECT_EQ(t.position, glm::vec3(4, -8, 2));
    EXPECT_EQ(tw.count(), 0);
}

TEST(Tweener, OutBounceValuesAtChosenTimes) {
    Tweener tw;
    Target t;
    tw.tween(&t, kAlpha, 100.0f, 200.0f, 4.0f, t.alphaSetter(), {.ease = Ease::OutBounce});
    const float expected[] = {130.25f, 176.5625f, 194.0f};  // progress 0.2, 0.5, 0.8
    // The steps add up to 0.8, 2.0 and 3.2 s of 4 s. At progress 0.2 the curve gives 0.3025, so
    // the value is 100 + 100 * 0.3025 = 130.25.
    const float steps[] = {0.8f, 1.2f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        tw.update(steps[i]);
        EXPECT_NEAR(t.alpha, expected[i], 1e-3f) << "step " << i;
    }
}

TEST(Tweener, Vec2SetterGetsBothComponents) {
    Tweener tw;
    glm::vec2 got{0.0f};
    tw.tween(&got, 0, glm::vec2(1, 2), glm::vec2(3, 6), 1.0f, [&](const glm::vec2& v) { got = v; });
    tw.update(0.5f);
    EXPECT_EQ(got, glm::vec2(2, 4));
}

TEST(Tweener, CompletionCalledExactlyOnceAfterTheEndValue) {
    Tweener tw;
    Target t;
    int done = 0;
    float alphaAtCompletion = 0.0f;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 0.1f, t.alphaSetter(), {.onComplete = [&] {
        ++done;
        alphaAtCompletion = t.alpha;
    }});
    for (int i = 0; i < 20; ++i) tw.update(1.0f / 60.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(alphaAtCompletion, 1.0f);
    EXPECT_FALSE(tw.isTweening(&t, kAlpha));
}

TEST(Tweener, ReplacementDropsTheOldTweenWithoutItsCompletion) {
    Tweener tw;
    Target t;
    int oldDone = 0, newDone = 0;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 1.0f, t.alphaSetter(), {.onComplete = [&] { ++oldDone; }});
    tw.update(0.5f);
    tw.tween(&t, kAlpha, 10.0f, 20.0f, 1.0f, t.alphaSetter(), {.onComplete = [&] { ++newDone; }});
    EXPECT_EQ(tw.count(), 1);
    // A quarter of the way from 10 to 20 is 12.5. Had the old 0.5 s been carried over, the value
    // would be 17.5.
    tw.update(0.25f);
    EXPECT_FLOAT_EQ(t.alpha, 12.5f);  // from its own start, not the old one's elapsed time
    tw.update(2.0f);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(t.alpha, 20.0f);
}

TEST(Tweener, CompletionMayStartTheNextTweenOnTheSameKey) {
    Tweener tw;
    Target t;
    std::vector<std::string> events;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 0.5f, t.alphaSetter(), {.onComplete = [&] {
        events.push_back("in done");
        tw.tween(&t, kAlpha, 1.0f, 0.0f, 0.5f, t.alphaSetter(), {.onComplete = [&] { events.push_back("out done"); }});
        EXPECT_TRUE(tw.isTweening(&t, kAlpha));
    }});
    tw.update(0.5f);
    EXPECT_EQ(t.alpha, 1.0f);  // the follow-up waits for the next update
    EXPECT_EQ(tw.count(), 1);
    tw.update(0.25f);
    EXPECT_FLOAT_EQ(t.alpha, 0.5f);
    tw.update(0.25f);
    EXPECT_EQ(t.alpha, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"in done", "out done"}));
    EXPECT_EQ(tw.count(), 0);
}

TEST(Tweener, ManyCallbacksStartingTweensKeepRunningOnesIntact) {
    // Enough follow-ups to make the internal list grow while it is being walked.
    Tweener tw;
    std::vector<Target> targets(64);
    int chained = 0;
    for (auto& t : targets) {
        tw.tween(&t, kAlpha, 0.0f, 1.0f, 0.0f, t.alphaSetter(), {.onComplete = [&tw, &t, &chained] {
            for (int p = 10; p < 20; ++p) tw.tween(&t, p, 0.0f, 1.0f, 1.0f, [&chained](float) { ++chained; });
        }});
    }
    tw.update(0.0f);
    EXPECT_EQ(tw.count(), 64 * 10);
    EXPECT_EQ(chained, 0);
    tw.update(0.5f);
    EXPECT_EQ(chained, 640);
}

TEST(Tweener, DelayHoldsTheValueThenRunsTheFullDuration) {
    Tweener tw;
    Target t;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 1.0f, t.alphaSetter(), {.delay = 0.5f});
    tw.update(0.4f);
    EXPECT_EQ(t.sets, 0);
    EXPECT_TRUE(tw.isTweening(&t, kAlpha));
    // 0.4 + 0.35 = 0.75 s in all. Time left over after the 0.5 s delay counts toward the tween, so
    // it stands at 0.25.
    tw.update(0.35f);
    EXPECT_FLOAT_EQ(t.alpha, 0.25f);
    tw.update(0.75f);
    EXPECT_EQ(t.alpha, 1.0f);
    EXPECT_FALSE(tw.isTweening(&t, kAlpha));
}

TEST(Tweener, ZeroDurationAppliesTheEndOnTheNextUpdate) {
    Tweener tw;
    Target t;
    int done = 0;
    tw.tween(&t, kAlpha, 0.0f, 3.0f, 0.0f, t.alphaSetter(), {.onComplete = [&] { ++done; }});
    // Starting a tween writes nothing, even when its duration is zero.
    EXPECT_EQ(t.sets, 0);
    tw.update(0.0f);
    EXPECT_EQ(t.alpha, 3.0f);
    EXPECT_EQ(done, 1);
}

TEST(Tweener, ZeroTimeStepFreezesRunningTweens) {
    Tweener tw;
    Target t;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 1.0f, t.alphaSetter());
    tw.update(0.5f);
    for (int i = 0; i < 100; ++i) tw.update(0.0f);
    EXPECT_FLOAT_EQ(t.alpha, 0.5f);
    EXPECT_TRUE(tw.isTweening(&t, kAlpha));
}

TEST(Tweener, DeadTargetIsDroppedSilently) {
    Tweener tw;
    Target t;
    bool alive = true;
    int done = 0;
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 1.0f, t.alphaSetter(),
             {.onComplete = [&] { ++done; }, .alive = [&] { return alive; }});
    tw.update(0.5f);
    EXPECT_EQ(t.sets, 1);
    alive = false;
    // Empties the log so that the check at the end sees only what the next update writes.
    takeLogLines();
    // This step would have finished the tween. With alive returning false there is no last write,
    // no completion and no log line.
    tw.update(1.0f);
    EXPECT_EQ(t.sets, 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw.count(), 0);
    EXPECT_TRUE(takeLogLines().empty());
}

TEST(Tweener, CancelByTargetOrByProperty) {
    Tweener tw;
    Target a, b;
    int done = 0;
    // One set of options serves four tweens, so done counts completions from whichever of them
    // survive.
    const TweenOptions counted{.onComplete = [&] { ++done; }};
    tw.tween(&a, kAlpha, 0.0f, 1.0f, 1.0f, a.alphaSetter(), counted);
    tw.tween(&a, kPosition, glm::vec3(0), glm::vec3(1), 1.0f, a.positionSetter(), counted);
    tw.tween(&b, kAlpha, 0.0f, 1.0f, 1.0f, b.alphaSetter(), counted);
    tw.tween(&b, kPosition, glm::vec3(0), glm::vec3(1), 1.0f, b.positionSetter(), counted);

    tw.cancel(&b, kPosition);
    EXPECT_FALSE(tw.isTweening(&b, kPosition));
    EXPECT_TRUE(tw.isTweening(&b, kAlpha));
    tw.cancel(&a);
    EXPECT_FALSE(tw.isTweening(&a));
    EXPECT_TRUE(tw.isTweening(&b));
    EXPECT_EQ(tw.count(), 1);
    tw.cancel(&a, kAlpha);  // nothing left to cancel: harmless
    tw.update(2.0f);
    // Only b's alpha tween was left to finish. The three cancelled ones did not report completion.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a.sets, 0);
}

TEST(Tweener, SetterCancellingItsOwnTweenSkipsCompletion) {
    Tweener tw;
    Target t;
    int done = 0;
    // With zero duration the same update would set the end value and complete, so the cancel made
    // inside the setter has to be noticed between those two steps.
    tw.tween(&t, kAlpha, 0.0f, 1.0f, 0.0f, [&](float) { tw.cancel(&t); }, {.onComplete = [&] { ++done; }});
    tw.update(0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw.count(), 0);
}

TEST(Tweener, BadInputIsLogged) {
    Tweener tw;
    Target t;
    takeLogLines();
    // An empty setter is refused: tween() returns false, nothing is registered and one line is
    // logged.
    EXPECT_FALSE(tw.tween(&t, kAlpha, 0.0f, 1.0f, 1.0f, std::function<void(float)>{}));
    EXPECT_EQ(tw.count(), 0);
    EXPECT_EQ(takeLogLines().size(), 1u);

    EXPECT_TRUE(tw.tween(&t, kAlpha, 0.0f, 1.0f, -2.0f, t.alphaSetter()));  // treated as instant
    EXPECT_EQ(takeLogLines().size(), 1u);
    // A negative step is logged and otherwise ignored, so the waiting instant tween is still not
    // applied. The zero step below applies it.
    tw.update(-1.0f);
    EXPECT_EQ(takeLogLines().size(), 1u);
    EXPECT_EQ(t.sets, 0);
    tw.update(0.0f);
    EXPECT_EQ(t.alpha, 1.0f);
}

}  // namespace
}  // namespace sp
