#include <cmath>

#include "FrontEndFixture.h"
#include "frontend/Splash.h"
#include "platform/ui/CanvasGroup.h"

namespace sp::test {
namespace {

class SplashTest : public FrontEndFixture {
protected:
    void openSplash(float startAlpha, bool withGroup = true) {
        open(0, [this, startAlpha, withGroup] {
            SceneObject& o = ui::makeCanvas(engine, "Splash").object();
            if (withGroup) {
                group = &o.addComponent<ui::CanvasGroup>();
                group->alpha = startAlpha;
            }
            o.addComponent<Splash>();
        });
    }
    /// Frames run until the menu was loaded, or -1 past the limit.
    int framesUntilMenu(double dt, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            step(1, dt);
            if (engine.activeSceneIndex() == 1) return i;
        }
        return -1;
    }

    ui::CanvasGroup* group = nullptr;
};

struct FadeCase {
    double fps;
    float startAlpha;
    int fadeFrames;  // frames that change the alpha
};

class SplashFadeTest : public SplashTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SplashFadeTest, FadesForTheExpectedFramesThenHoldsTwoSecondsBeforeTheMenu) {
    const FadeCase c = GetParam();
    const double dt = 1.0 / c.fps;
    openSplash(c.startAlpha);
    int changed = 0;
    float last = group->alpha;
    // Frames that move the alpha, then the one that finds the fade done.
    for (;;) {
        step(1, dt);
        // An unchanged alpha marks the end of the fade; the cap of 1000 keeps a fade that never
        // settles from looping forever.
        if (group->alpha == last || changed > 1000) break;
        ++changed;
        last = group->alpha;
    }
    ASSERT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(changed, c.fadeFrames);
    EXPECT_GE(last, Splash::kFadeDone);
    EXPECT_LT(last, 1.f) << "the fade stops short of full opacity";
    // The hold starts on the frame that finds the fade done and lasts two seconds of frames.
    const int holdFrames = static_cast<int>(std::lround(2.0 * c.fps));
    // The frame that started the hold was already used up by the loop above, so 60 fps leaves
    // exactly 120 frames here.
    EXPECT_EQ(framesUntilMenu(dt), holdFrames) << "menu loads two seconds after the fade";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SplashFadeTest,
                         ::testing::Values(FadeCase{60.0, 0.f, 250}, FadeCase{30.0, 0.f, 124}, FadeCase{60.0, 0.985f, 0},
                                           FadeCase{60.0, 0.99f, 0}));

TEST_F(SplashTest, AnAlreadyVisibleTitleLoadsTheMenuTwoSecondsAfterTheFirstFrame) {
    openSplash(0.99f);
    EXPECT_EQ(framesUntilMenu(1.0 / 60.0), 121) << "the first frame, then 120 frames of hold";
}

TEST_F(SplashTest, AFrameOfASecondOrLongerShowsTheTitleFully) {
    openSplash(0.3f);
    step(1, 1.0);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    openSplash(0.f);
    step(1, 2.5);
    EXPECT_FLOAT_EQ(group->alpha, 1.f) << "clamped, never past 1";
}

TEST_F(SplashTest, TimeScaleZeroHoldsTheFadeAndTheWait) {
    // Time is stopped before the splash opens, to show that its first frame sets the scale back to
    // 1. Later freezes must come after that frame.
    engine.time().timeScale = 0.f;
    openSplash(0.f);
    step();
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.f) << "the splash starts time";
    const float afterFirst = group->alpha;
    step(10);
    ASSERT_GT(group->alpha, afterFirst);

    engine.time().timeScale = 0.f;
    const float held = group->alpha;
    step(600);
    EXPECT_FLOAT_EQ(group->alpha, held) << "offline: the fade stands still";
    engine.time().timeScale = 1.f;
    while (group->alpha < Splash::kFadeDone && engine.time().frameCount < 2000) step();
    step();  // the frame that starts the hold
    ASSERT_EQ(engine.activeSceneIndex(), 0);

    engine.time().timeScale = 0.f;
    step(1000);
    EXPECT_EQ(engine.activeSceneIndex(), 0) << "the hold waits on game time";
    engine.time().timeScale = 1.f;
    // The hold needs about 120 frames at this rate, so 200 is enough; a result of -1 would mean
    // that the menu never came.
    EXPECT_GT(framesUntilMenu(1.0 / 60.0, 200), 0);
}

TEST_F(SplashTest, WithoutACanvasGroupItSaysSoAndStillMovesOn) {
    openSplash(0.f, false);
    // The entry is there before any frame has been stepped. With nothing to fade, the timing
    // equals that of a title already visible.
    EXPECT_EQ(logsWith("has no canvas group").size(), 1u);
    EXPECT_EQ(framesUntilMenu(1.0 / 60.0), 121);
}

}  // namespace
}  // namespace sp::test
