// Mouse motion: where the pointer first shows up is not a movement; later moves and raw deltas are.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"

namespace sp {
namespace {

InputEvent at(InputEvent::Kind k, vec2 v) {
    InputEvent e{k};
    e.value = v;
    return e;
}

TEST(InputTest, TheFirstPointerPositionIsNotAMoveAndOnlyAHeldPointerLooks) {
    using K = InputEvent::Kind;
    Input in;
    in.queue(at(K::MouseMove, {640, 360}));
    in.beginFrame();
    EXPECT_EQ(in.mouseDelta(), vec2(0.f)) << "a look must not jump when the pointer first appears";
    EXPECT_EQ(in.mousePosition(), vec2(640, 360));
    in.queue(at(K::MouseMove, {650, 350}));
    in.queue(at(K::MouseDelta, {5, 5}));
    in.beginFrame();
    EXPECT_EQ(in.mouseDelta(), vec2(15, -5));
    EXPECT_EQ(in.lookDelta(), vec2(5, 5)) << "a free pointer's moves never turn the view";
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 5 * in.mouseSensitivity);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -5 * in.mouseSensitivity) << "moving down looks down";
    in.beginFrame();
    EXPECT_EQ(in.mouseDelta(), vec2(0.f)) << "deltas last one frame";
}

TEST(InputTest, APressTheUiTookNeverReachesTheGameFromPressToRelease) {
    using K = InputEvent::Kind;
    Input in;
    // Down and up queued for one frame: both are seen, and both stay the UI's.
    in.queue({K::MouseDown});
    in.queue({K::MouseUp});
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonDown(0) && in.getMouseButtonUp(0)) << "a quick click is not lost";
    EXPECT_TRUE(in.getButtonDown("Attack")) << "a click into the game view fires";
    in.setPointerOnUi(-1, true);
    in.setPointerOnUi(-1, false);
    EXPECT_FALSE(in.getButtonDown("Attack") || in.getButtonUp("Attack"));

    // A press held on the UI over frames, dragged: no shot and no turn until after its release.
    in.queue({K::MouseDown});
    in.beginFrame();
    in.setPointerOnUi(-1, true);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(in.getButton("Attack") || in.getButtonDown("Attack")) << frame;
        in.queue(at(K::MouseDelta, {30, 10}));
        in.beginFrame();
        EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.f) << "dragging a slider does not turn the view";
    }
    in.queue({K::MouseUp});
    in.beginFrame();
    in.setPointerOnUi(-1, false);
    EXPECT_FALSE(in.getButtonUp("Attack"));
    EXPECT_TRUE(in.getMouseButtonUp(0)) << "the raw button still tells the UI";
    in.queue({K::MouseDown});
    in.queue(at(K::MouseDelta, {30, 10}));
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Attack")) << "the next press into the game fires";
    EXPECT_GT(in.getAxis("Mouse X"), 0.f);
}

TEST(InputTest, TheClickThatTakesTheMouseIsNeverAShot) {
    using K = InputEvent::Kind;
    Input in;
    in.armClickToTakeMouse(true);
    in.queue({K::MouseDown});
    in.beginFrame();
    EXPECT_TRUE(in.getMouseButtonDown(0) && in.pressTakesMouse()) << "the look sees the press that takes the mouse";
    EXPECT_FALSE(in.getButtonDown("Attack") || in.getButton("Attack"));
    in.armClickToTakeMouse(false);  // the look now holds the mouse
    in.beginFrame();
    EXPECT_FALSE(in.getButton("Attack")) << "an automatic gun does not start while that press is held";
    in.queue({K::MouseUp});
    in.beginFrame();
    EXPECT_FALSE(in.getButtonUp("Attack")) << "nor on its release";
    in.queue({K::MouseDown});
    in.beginFrame();
    EXPECT_FALSE(in.pressTakesMouse());
    EXPECT_TRUE(in.getButtonDown("Attack")) << "the next click fires";

    // Armed again (a dialog let the mouse go): a press and release in one frame is still the look's.
    in.queue({K::MouseUp});
    in.beginFrame();
    in.armClickToTakeMouse(true);
    in.queue({K::MouseDown});
    in.queue({K::MouseUp});
    in.beginFrame();
    EXPECT_TRUE(in.pressTakesMouse());
    EXPECT_FALSE(in.getButtonDown("Attack") || in.getButtonUp("Attack"));
    in.releaseAll();
    EXPECT_FALSE(in.pressTakesMouse());
}

TEST(InputTest, EscapeAndThePhonesBackKeyArePauseAndBack) {
    for (const char* key : {"escape", "ac back"}) {
        Input in;
        in.queue({InputEvent::Kind::KeyDown, key});
        in.queue({InputEvent::Kind::KeyUp, key});
        in.beginFrame();
        EXPECT_TRUE(in.getButtonDown("Pause")) << key;
        EXPECT_TRUE(in.getButtonDown("Back")) << key;
    }
}

}  // namespace
}  // namespace sp
