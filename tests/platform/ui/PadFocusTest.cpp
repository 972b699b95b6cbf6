// Menu focus with a gamepad: only what a press could reach is focused, the d-pad moves by
// direction, A clicks, and a focused slider moves with left and right.
#include "platform/ui/PadFocus.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Gamepad.h"
#include "platform/ui/UiBuilders.h"

namespace sp::test {
namespace {

using ui::Place;

class PadFocusTest : public UiFixture {
protected:
    // The pad first, so its frame's presses reach the focus in the same frame, as in the game.
    PadFocusTest() : pad(engine.addSystem<Gamepad>(engine)), focus(engine.addSystem<ui::PadFocus>(engine)) {
        // Queued before the first step, so the pad counts as connected from the first frame a test
        // runs.
        pad.queueConnected(true);
        root = &ui::makeCanvas(engine, "Canvas").object();
    }
    // at is an offset from the canvas centre with y up, so -200 is below. Clicks are recorded by
    // name in order, which shows both what was pressed and how often.
    ui::Button& button(const std::string& name, vec2 at) {
        ui::Button& b = *ui::makeButton(*root, name, name, Place::center(vec2(160.f, 60.f), at)).button;
        b.onClick.add([this, name] { clicked.push_back(name); });
        return b;
    }
    // Two frames, down then up. Without the release, pressing the same button again would not be a
    // new press.
    void press(PadButton b) {
        pad.queueButton(b, true);
        step();
        pad.queueButton(b, false);
        step();
    }
    // An empty string stands for no focus, so tests can compare names without checking for null.
    std::string focused() const { return focus.focused() ? focus.focused()->object().name() : ""; }

    Gamepad& pad;
    ui::PadFocus& focus;
    SceneObject* root = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(PadFocusTest, TheDpadMovesByDirectionAndAClicks) {
    button("Middle", vec2(0.f));
    button("Right", vec2(300.f, 0.f));
    button("Below", vec2(0.f, -200.f));
    step();
    EXPECT_EQ(focused(), "") << "no focus before the pad is used";
    press(PadButton::DpadRight);
    EXPECT_EQ(focused(), "Middle") << "the first press shows the focus where it starts";
    press(PadButton::DpadRight);
    EXPECT_EQ(focused(), "Right");
    press(PadButton::DpadRight);
    EXPECT_EQ(focused(), "Right") << "nothing further that way";
    // Goes back from Right to Middle first, so that Below is reached straight down from the
    // middle.
    press(PadButton::DpadLeft);
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "Below");
    press(PadButton::A);
    EXPECT_EQ(clicked, std::vector<std::string>{"Below"});
    EXPECT_TRUE(engine.findAny("PadFocusFrame")->activeInHierarchy());
}

TEST_F(PadFocusTest, ACoveredButtonIsNeverFocusedAndAPressElsewhereHidesTheFocus) {
    button("Under", vec2(0.f));
    // Half transparent but covering the whole canvas: what hides Under from the focus is that a
    // press could not reach it, not that it is out of sight.
    ui::makePanel(*root, "Shade", Place::fill(), vec4(0.f, 0.f, 0.f, 0.5f));
    ui::Button& over = button("Over", vec2(0.f, 200.f));
    over.transform().setAsLastSibling();
    step();
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "Over");
    press(PadButton::DpadDown);
    EXPECT_EQ(focused(), "Over") << "the shade covers the other one";
    mouseDown(vec2(10.f));
    mouseUp(vec2(10.f));
    EXPECT_FALSE(engine.findAny("PadFocusFrame")->activeInHierarchy());
}

TEST_F(PadFocusTest, LeftAndRightMoveAFocusedSlider) {
    // Starts at 50 in a range of 0 to 100. One press moves it by 5, a twentieth of the range, so
    // one right and two lefts end at 45.
    ui::Slider& s = *ui::makeSlider(*root, "Volume", Place::center(vec2(300.f, 40.f)), 0.f, 100.f, 50.f, true).slider;
    step();
    press(PadButton::DpadRight);  // shows the focus
    ASSERT_EQ(focused(), "Volume");
    press(PadButton::DpadRight);
    EXPECT_FLOAT_EQ(s.value(), 55.f);
    press(PadButton::DpadLeft);
    press(PadButton::DpadLeft);
    EXPECT_FLOAT_EQ(s.value(), 45.f);
}

TEST_F(PadFocusTest, WhileThePadPlaysThereIsNoFocus) {
    button("Only", vec2(0.f));
    step();
    pad.claimPlay();
    pad.queueButton(PadButton::A, true);
    step();
    // The claim is made again before the second frame, so both frames belong to play. That second
    // frame would also reveal a click that arrived late.
    pad.claimPlay();
    step();
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicked.empty()) << "A jumps in play; it presses nothing on the canvas";
}

}  // namespace
}  // namespace sp::test
