// The drive protocol's pad: a plugged-in virtual pad answers its commands; bad ones get one error each.
#include <gtest/gtest.h>

#include "app/Drive.h"
#include "app/DrivePad.h"
#include "platform/engine/Gamepad.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Sends command lines to a drive session and checks both the answer text and the state that the
// engine's pad system ends up in. The fixture adds the pad system first, loads an empty scene,
// then registers the pad commands, without which the session would have no "pad" lines to accept.
// Plain state changes are read after a "step" line, which runs the frame that applies them.
class DrivePadTest : public EngineFixture {
protected:
    DrivePadTest() : pad(engine.addSystem<Gamepad>(engine)), session(engine, 1.0 / 60.0) {
        engine.registerScene({0, "S0", [](Engine&) {}});
        engine.loadSceneNow(0);
        registerPadDriveCommands(session);
    }
    bool ok(const std::string& line) { return session.handle(line).rfind("{\"ok\":true", 0) == 0; }
    Gamepad& pad;
    DriveSession session;
};

TEST_F(DrivePadTest, BadLinesGetOneErrorEach) {
    // Must come before "pad connect": the same button is valid afterwards, so only the missing pad
    // can explain this refusal.
    EXPECT_FALSE(ok("pad down a")) << "no pad plugged in yet";
    ASSERT_TRUE(ok("pad connect"));
    for (const char* bad : {"pad bogus", "pad down", "pad down z", "pad up a b", "pad axis leftx", "pad axis leftx 2",
                            "pad axis leftx -1.5", "pad axis leftx nan", "pad axis leftx 0.5x", "pad axis leftz 0",
                            "pad connect a b", "pad disconnect now", "rect", "rect Nowhere"})
        EXPECT_FALSE(ok(bad)) << bad;
}

TEST_F(DrivePadTest, ButtonsAndAxesReachThePad) {
    ASSERT_TRUE(ok("pad connect test"));
    ASSERT_TRUE(ok("pad axis righttrigger 0.75"));
    ASSERT_TRUE(ok("pad down x"));
    ASSERT_TRUE(ok("step 1"));
    EXPECT_TRUE(pad.connected());
    EXPECT_EQ(pad.name(), "test");
    EXPECT_FLOAT_EQ(pad.axis(PadAxis::RightTrigger), 0.75f);
    EXPECT_TRUE(pad.button(PadButton::X));
    ASSERT_TRUE(ok("pad press a"));
    // No "step" line is sent after the press, so the press itself has to run the frames through to
    // the one on which the button comes up.
    EXPECT_TRUE(pad.buttonUp(PadButton::A));
    const std::string state = session.handle("pad");
    EXPECT_NE(state.find("\"connected\":true"), std::string::npos) << state;
    EXPECT_NE(state.find("\"righttrigger\":0.75"), std::string::npos) << state;
    ASSERT_TRUE(ok("pad disconnect"));
    ASSERT_TRUE(ok("step 1"));
    EXPECT_FALSE(pad.connected());
    EXPECT_FALSE(pad.button(PadButton::X));
}

}  // namespace
}  // namespace sp::test
