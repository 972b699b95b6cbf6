// Scene tweens run on game time, end once, are replaced per target and property, and die with their target.
#include <gtest/gtest.h>

#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class TweenSceneTest : public EngineFixture {
protected:
    TweenSceneTest() { engine.addSystem<TweenSystem>(); }
};

TEST_F(TweenSceneTest, MoveScaleAndFadeReachTheirTargetsOnGameTime) {
    auto& banner = engine.createObject("waveIndicator");
    auto& rect = banner.addComponent<ui::RectTransform>();
    auto& group = banner.addComponent<ui::CanvasGroup>();
    int moved = 0;
    ASSERT_TRUE(tween::move(rect, {400, 0}, 1.f, Ease::Linear, [&] { ++moved; }));
    ASSERT_TRUE(tween::alpha(group, 0.f, 0.5f));
    ASSERT_TRUE(tween::scale(banner.transform(), vec3(2.f), 0.5f, Ease::OutBounce));
    run(0.5);
    EXPECT_NEAR(rect.anchoredPosition.x, 200.f, 8.f);
    EXPECT_NEAR(group.alpha, 0.f, 1e-5);
    EXPECT_NEAR(banner.transform().localScale().x, 2.f, 1e-4);
    engine.time().timeScale = 0.f;
    run(2.0);
    EXPECT_NEAR(rect.anchoredPosition.x, 200.f, 8.f) << "a paused game holds the tween";
    engine.time().timeScale = 1.f;
    run(0.6);
    EXPECT_EQ(rect.anchoredPosition, vec2(400, 0));
    EXPECT_EQ(moved, 1);
}

TEST_F(TweenSceneTest, ANewMoveReplacesTheOldOneAndARemovedTargetIsDropped) {
    auto& a = engine.createObject("a");
    auto& rect = a.addComponent<ui::RectTransform>();
    int first = 0, second = 0;
    tween::move(rect, {100, 0}, 1.f, Ease::Linear, [&] { ++first; });
    run(0.2);
    tween::move(rect, {0, 100}, 0.2f, Ease::Linear, [&] { ++second; });
    run(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rect.anchoredPosition, vec2(0, 100));

    int ended = 0;
    tween::move(rect, {50, 50}, 1.f, Ease::Linear, [&] { ++ended; });
    engine.destroy(a);
    run(1.5);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(TweenSystem::of(engine)->tweener.count(), 0);
}

}  // namespace
}  // namespace sp::test
