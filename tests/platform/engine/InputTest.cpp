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

}  // namespace
}  // namespace sp
