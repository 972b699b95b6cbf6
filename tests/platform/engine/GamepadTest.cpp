// The gamepad: edges, dead zone, hot-plug, and what it presses while it plays.
#include "platform/engine/Gamepad.h"

#include <gtest/gtest.h>

#include "../../support/EngineFixture.h"

namespace sp::test {
namespace {

class GamepadTest : public EngineFixture {
protected:
    // The connection is only queued here, so the pad counts as connected once a test has run a
    // frame.
    GamepadTest() : pad(engine.addSystem<Gamepad>(engine)) { pad.queueConnected(true, "test pad"); }
    // A claim made during a frame makes the pad play from the next one, as the view's look does.
    void playFrame() {
        // The claim has to be renewed for every frame of play; a plain step() stands for a frame
        // in which nobody asks for the pad.
        pad.claimPlay();
        step();
    }
    Gamepad& pad;
};

TEST_F(GamepadTest, ButtonsHaveOneFrameEdgesAndUnknownNamesAreRefused) {
    PadButton a;
    ASSERT_TRUE(padButtonFromName("a", a));
    PadButton none;
    EXPECT_FALSE(padButtonFromName("z", none));
    PadAxis ax;
    EXPECT_FALSE(padAxisFromName("leftz", ax));
    pad.queueButton(a, true);
    step();
    EXPECT_TRUE(pad.connected());
    EXPECT_TRUE(pad.buttonDown(a));
    EXPECT_TRUE(pad.button(a));
    // No new event is queued: the edge is gone after one frame while the button stays held.
    step();
    EXPECT_FALSE(pad.buttonDown(a));
    EXPECT_TRUE(pad.button(a));
    pad.queueButton(a, false);
    step();
    EXPECT_TRUE(pad.buttonUp(a));
    EXPECT_FALSE(pad.button(a));
}

TEST_F(GamepadTest, SticksIgnoreTheDeadZoneAndClampTheirRange) {
    // 0.15 lies inside the dead zone and must read as exactly zero, while 5 is cut to 1.
    pad.queueAxis(PadAxis::LeftX, 0.15f);
    pad.queueAxis(PadAxis::RightX, 5.f);
    pad.queueAxis(PadAxis::LeftTrigger, -1.f);
    step();
    EXPECT_EQ(pad.stick(false), vec2(0.f));
    EXPECT_FLOAT_EQ(pad.axis(PadAxis::RightX), 1.f);
    EXPECT_FLOAT_EQ(pad.stick(true).x, 1.f);
    EXPECT_FLOAT_EQ(pad.axis(PadAxis::LeftTrigger), 0.f) << "a trigger never goes below rest";
    pad.queueAxis(PadAxis::LeftX, 0.6f);
    step();
    // The range past the dead zone is stretched, not cut off: 0.6 reading as 0.5 fits a dead zone
    // of 0.2, as (0.6 - 0.2) / 0.8 = 0.5.
    EXPECT_NEAR(pad.stick(false).x, 0.5f, 1e-5f);
}

TEST_F(GamepadTest, WhilePlayingTheStickMovesAndTheTriggerFires) {
    playFrame();
    // The pad's Y axis is negative when pushed up, so its sign is turned round for "Vertical".
    pad.queueAxis(PadAxis::LeftY, -1.f);
    pad.queueAxis(PadAxis::RightTrigger, 1.f);
    playFrame();
    EXPECT_FLOAT_EQ(engine.input().getAxis("Vertical"), 1.f) << "stick up walks forward";
    // The trigger gets one frame more than the stick before its button is checked.
    playFrame();
    EXPECT_TRUE(engine.input().getButton("Attack"));
    pad.queueAxis(PadAxis::LeftY, 0.f);
    pad.queueAxis(PadAxis::RightTrigger, 0.f);
    playFrame();
    playFrame();
    EXPECT_FLOAT_EQ(engine.input().getAxis("Vertical"), 0.f);
    EXPECT_FALSE(engine.input().getButton("Attack"));
}

TEST_F(GamepadTest, ARestingPadLeavesTheTouchStickItsAxes) {
    playFrame();
    // Stands for the touch stick. A pad at rest that wrote its zeros each frame would wipe this
    // value out.
    engine.input().setVirtualAxis("Horizontal", 0.7f);
    playFrame();
    EXPECT_FLOAT_EQ(engine.input().getAxis("Horizontal"), 0.7f);
}

TEST_F(GamepadTest, WithoutAClaimThePadLetsGoAndBGoesBack) {
    pad.queueAxis(PadAxis::RightTrigger, 1.f);
    playFrame();
    playFrame();
    ASSERT_TRUE(engine.input().getButton("Attack"));
    step();  // nobody claims: a menu
    step();
    EXPECT_FALSE(pad.playing());
    EXPECT_FALSE(engine.input().getButton("Attack")) << "a held trigger is let go when play stops";
    // Outside play B becomes the escape key. It is looked for on the second frame, after the pad
    // has taken in the button on the first.
    pad.queueButton(PadButton::B, true);
    step();
    step();
    EXPECT_TRUE(engine.input().getKeyDown("escape"));
}

TEST_F(GamepadTest, UnpluggingReleasesEverything) {
    pad.queueButton(PadButton::X, true);
    pad.queueAxis(PadAxis::LeftX, 1.f);
    step();
    // No release of the button or stick is queued, so both must be cleared by the disconnection
    // itself.
    pad.queueConnected(false);
    step();
    EXPECT_FALSE(pad.connected());
    EXPECT_FALSE(pad.button(PadButton::X));
    EXPECT_FLOAT_EQ(pad.axis(PadAxis::LeftX), 0.f);
}

}  // namespace
}  // namespace sp::test
