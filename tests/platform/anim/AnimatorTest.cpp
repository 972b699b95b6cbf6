/*
 * Drives a small state machine by time steps and reads back both its state and the pose it blends.
 * Transitions watch bool parameters: update() picks the state and advances the fade, and sample()
 * gives the mixed pose. Each state's clip holds the root at its own x, so the sampled x shows how
 * far a blend has come.
 */
#include <gtest/gtest.h>

#include "AnimTestClips.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

class WalkAnimator : public ::testing::Test {
protected:
    void SetUp() override {
        animator.addState("idle", test::holdClip("idle_clip", 0.0f));
        animator.addState("walk", test::holdClip("walk_clip", 4.0f));
        animator.addBool("CanWalk");
        animator.addTransition("idle", "walk", "CanWalk", true, 0.2f);
        animator.addTransition("walk", "idle", "CanWalk", false, 0.2f);
    }
    Animator animator;
};

TEST_F(WalkAnimator, SwitchesOnCanWalkBothWaysWithABlend) {
    animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "idle");
    EXPECT_FLOAT_EQ(test::rootX(animator.sample()), 0.0f);

    animator.setBool("CanWalk", true);
    EXPECT_TRUE(animator.getBool("CanWalk"));
    // The switch and the first 0.1 s of the fade happen in the same update: half of 0.2 s, so x is
    // halfway from 0 to 4.
    animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "walk");
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_NEAR(test::rootX(animator.sample()), 2.0f, 1e-4f);  // halfway through the blend
    animator.update(0.1f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_FLOAT_EQ(test::rootX(animator.sample()), 4.0f);
    for (int i = 0; i < 10; ++i) animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "walk");  // stays while the condition holds

    animator.setBool("CanWalk", false);
    // A quarter of the fade back: 4 * 0.75 = 3.
    animator.update(0.05f);
    EXPECT_EQ(animator.currentState(), "idle");
    EXPECT_NEAR(test::rootX(animator.sample()), 3.0f, 1e-4f);
    animator.update(0.2f);
    EXPECT_FLOAT_EQ(test::rootX(animator.sample()), 0.0f);
    EXPECT_FALSE(animator.animation().isPlaying("walk"));
}

TEST_F(WalkAnimator, AnyStateTransitionTakesOverFromEitherState) {
    animator.addState("die", test::holdClip("die_clip", -1.0f, 1.0f, WrapMode::ClampForever));
    animator.addBool("Dead");
    // An empty source name matches whichever state is current. With no fade time, one update is
    // enough to show the new pose alone.
    animator.addTransition("", "die", "Dead", true, 0.0f);
    animator.setBool("CanWalk", true);
    animator.update(0.1f);
    animator.update(0.1f);
    ASSERT_EQ(animator.currentState(), "walk");
    animator.setBool("Dead", true);
    animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "die");
    EXPECT_FLOAT_EQ(test::rootX(animator.sample()), -1.0f);
}

TEST_F(WalkAnimator, UnknownNamesWarnOnce) {
    takeLogLines();
    // Setting an undeclared parameter does not create it: the getter still says false, and the
    // three calls share one log line.
    animator.setBool("CanRun", true);
    animator.setBool("CanRun", true);
    EXPECT_FALSE(animator.getBool("CanRun"));
    EXPECT_EQ(takeLogLines().size(), 1u);

    // One line for the unknown state, one for the unknown parameter.
    animator.addTransition("idle", "fly", "CanWalk", true);
    animator.addTransition("idle", "walk", "CanFly", true);
    EXPECT_EQ(takeLogLines().size(), 2u);
    animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "idle");
}

TEST(Animator, WithoutStatesUpdatesHarmlessly) {
    Animator animator;
    animator.update(0.1f);
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_TRUE(animator.sample().empty());
}

}  // namespace
}  // namespace sp
