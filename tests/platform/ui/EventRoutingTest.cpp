// Which element a press reaches, clicks, and pointers tracked one by one.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "UiFixture.h"

namespace sp::test {
namespace {

using ui::Place;
using K = InputEvent::Kind;

// The middle of a 1280x720 screen, in pixels with y down. No test in this file calls setScreen, so
// the press points written out below all rest on that size.
const vec2 kCentre{640.f, 360.f};

// Two buttons on the same spot: "Backbutton" drawn first, "Frontbutton" over it.
struct Stack {
    ui::Canvas* canvas;
    ui::ButtonParts back, front;
};

// One row of the table below. setUp runs once both buttons exist and before the click, so it may
// hide, move or cover them, but it must leave the pointers in Stack valid.
struct RoutingCase {
    const char* name;
    std::function<void(UiFixture&, Engine&, Stack&)> setUp;
    int front, back;  // clicks expected from one click at the centre
};
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class RoutingCases : public UiFixture, public ::testing::WithParamInterface<RoutingCase> {};

// Both buttons get the same Place, so the later one lies exactly over the earlier one and the pair
// of counts tells where the click went. The click takes two frames, press then release, after
// setUp has changed the scene.
TEST_P(RoutingCases, OneClickAtTheCentre) {
    Stack s;
    s.canvas = &ui::makeCanvas(engine, "Canvas");
    s.back = countedButton(*s.canvas, "Backbutton", Place::center({200, 80}));
    s.front = countedButton(*s.canvas, "Frontbutton", Place::center({200, 80}));
    GetParam().setUp(*this, engine, s);
    click(kCentre);
    EXPECT_EQ(clicksOf("Frontbutton"), GetParam().front);
    EXPECT_EQ(clicksOf("Backbutton"), GetParam().back);
}

// The group sits on the button's own object, not on a parent, so a case changes the front button
// alone and leaves the back one as it was.
ui::CanvasGroup& groupOn(ui::ButtonParts& b) { return b.button->object().addComponent<ui::CanvasGroup>(); }

// The two counts read as front, back. 1, 0 means the front button took the click; 0, 1 means it
// was skipped and the press fell through to the back one; 0, 0 means something swallowed the press
// or neither button could be reached.
const RoutingCase kRouting[] = {
    {"Visible", [](UiFixture&, Engine&, Stack&) {}, 1, 0},
    {"CoveredByALaterPanel",
     [](UiFixture&, Engine&, Stack& s) { ui::makePanel(s.canvas->object(), "Cover", Place::fill(), rgb(0, 0.f)); }, 0, 0},
    {"Inactive", [](UiFixture&, Engine&, Stack& s) { s.front.button->object().setActive(false); }, 0, 1},
    {"InsideAnInactiveParent",
     [](UiFixture&, Engine&, Stack& s) {
         // The button's own active flag stays true here. Only its new parent is switched off, so
         // the press falls through only if routing looks at the whole chain of parents.
         auto& holder = ui::makeElement(s.canvas->object(), "Holder", Place::fill());
         s.front.button->transform().setParent(&holder.transform());
         holder.object().setActive(false);
     },
     0, 1},
    {"GroupAlphaZero", [](UiFixture&, Engine&, Stack& s) { groupOn(s.front).alpha = 0.f; }, 0, 1},
    {"GroupLetsRaycastsThrough", [](UiFixture&, Engine&, Stack& s) { groupOn(s.front).blocksRaycasts = false; }, 0, 1},
    {"NotInteractableStillBlocks", [](UiFixture&, Engine&, Stack& s) { s.front.button->interactable = false; }, 0, 0},
    {"GroupNotInteractable", [](UiFixture&, Engine&, Stack& s) { groupOn(s.front).interactable = false; }, 0, 0},
    {"ButtonComponentDisabled", [](UiFixture&, Engine&, Stack& s) { s.front.button->setEnabled(false); }, 0, 0},
    {"ImageNotARaycastTarget", [](UiFixture&, Engine&, Stack& s) { s.front.image->raycastTarget = false; }, 0, 1},
    {"ImageDisabled", [](UiFixture&, Engine&, Stack& s) { s.front.image->setEnabled(false); }, 0, 1},
    {"CanvasDisabled", [](UiFixture&, Engine&, Stack& s) { s.canvas->setEnabled(false); }, 0, 0},
    {"HigherCanvasMadeEarlierCovers",
     [](UiFixture&, Engine& e, Stack& s) {
         // Made first but sorted above: order of creation must not decide.
         ui::Canvas& over = ui::makeCanvas(e, "Over", 5);
         // The curtain has no click handler, so it shows up only by swallowing the press: sort
         // order 5 beats the 1 given to the buttons' canvas below.
         ui::makePanel(over.object(), "Curtain", Place::fill(), rgb(0));
         over.transform().setAsFirstSibling();
         s.canvas->sortOrder = 1;
     },
     0, 0},
    {"LowerCanvasDoesNotCover",
     [](UiFixture&, Engine& e, Stack&) {
         // Made after the buttons' canvas, so creation order alone would put it on top; the order
         // of -1 must keep its full-screen floor beneath them.
         ui::Canvas& under = ui::makeCanvas(e, "Under", -1);
         ui::makePanel(under.object(), "Floor", Place::fill(), rgb(0));
     },
     1, 0},
    {"OffTheScreen",
     [](UiFixture&, Engine&, Stack& s) {
         // 2000 units to the right puts the centre at 640 + 2000 = 2640, far past the right edge
         // at 1280. Both buttons move, since one left behind would still take the click.
         s.front.button->object().getComponent<ui::RectTransform>()->anchoredPosition = {2000, 0};
         s.back.button->object().getComponent<ui::RectTransform>()->anchoredPosition = {2000, 0};
     },
     0, 0},
};

// The case name becomes the last part of the test name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Routing, RoutingCases, ::testing::ValuesIn(kRouting),
                         [](const auto& info) { return std::string(info.param.name); });

using EventRoutingTest = UiFixture;

TEST_F(EventRoutingTest, ListenersRunInOrderOncePerClickAndAFailingOneDoesNotStopTheRest) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto play = ui::makeButton(canvas.object(), "Playbutton", "Play", Place::center({200, 80}));
    std::vector<int> order;
    play.button->onClick.add([&] { order.push_back(1); });
    // The middle listener records its number before it throws, so the expected 1, 2, 3 shows both
    // that it ran and that the one after it still did.
    play.button->onClick.add([&] {
        order.push_back(2);
        throw std::runtime_error("listener broke");
    });
    // add returns a handle for the listener, kept here so that the last one can be removed on its
    // own further down.
    const int third = play.button->onClick.add([&] { order.push_back(3); });

    click(kCentre);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logsWith("listener broke").size(), 1u);
    step(5);
    EXPECT_EQ(order.size(), 3u) << "frames without input fire nothing";

    EXPECT_TRUE(play.button->onClick.remove(third));
    click(kCentre);
    // The second click appends only 1 and 2. The listener that threw the first time is still
    // registered and runs again.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(EventRoutingTest, AClickNeedsPressAndReleaseOverTheSameButton) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    countedButton(canvas, "Leftbutton", Place::center({200, 80}, {-300, 0}));
    countedButton(canvas, "Rightbutton", Place::center({200, 80}, {300, 0}));
    // The buttons are centred 300 units either side of x 640, so they span 240 to 440 and 840 to
    // 1040, both at y 320 to 400. The third point lies in neither.
    const vec2 left{340, 360}, right{940, 360}, empty{640, 600};

    mouseDown(left);
    step(3);
    EXPECT_EQ(clicks.size(), 0u) << "holding is not clicking";
    mouseMove(empty);
    mouseUp(left);  // wandered off and came back before letting go
    EXPECT_EQ(clicksOf("Leftbutton"), 1);

    // Three gestures that must not count: released over another button, released over nothing, and
    // pressed over nothing. The total therefore stays at the one click made above.
    click(left, right);
    click(left, empty);
    click(empty, left);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventRoutingTest, TheReleaseGoesToWhatWasPressedWhereverItHappens) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    // Anchored to the middle of the right edge and 640 by 720 in size, the pad covers x 640 to
    // 1280 over the full height. Both presses start inside it.
    auto& pad = ui::makePanel(canvas.object(), "LookPad", Place::at({1, 0.5f}, {640, 720}), rgb(0, 0.f));
    auto& log = pad.object().addComponent<PointerLog>();
    auto& cam = engine.createObject("UiCamera").addComponent<PointerLog>();  // stands in for a camera
    canvas.camera = &cam;

    mouseDown({1000, 300});
    mouseMove({1100, 320});
    mouseUp({100, 650});  // far outside the pad
    // The mouse is pointer -1, so the log reads down then up for it. The move between them adds no
    // entry, as PointerLog overrides only the press and release calls.
    ASSERT_EQ(log.kinds(), "d-1 u-1 ");
    EXPECT_EQ(log.entries[1].position, vec2(100, 650));
    // The release carries two positions: where the pointer is now and where its press began. The
    // second must survive the move in between.
    EXPECT_EQ(log.entries[1].pressPosition, vec2(1000, 300));
    EXPECT_EQ(log.entries[0].camera, &cam);

    canvas.camera = nullptr;
    click({900, 100});
    // The last entry is the release of the second press, so the camera is taken anew from the
    // canvas for that press and not kept from the first.
    EXPECT_EQ(log.entries.back().camera, nullptr);
}

TEST_F(EventRoutingTest, FingersAreTrackedOneByOne) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& pad = ui::makePanel(canvas.object(), "LookPad", Place::at({1, 0.5f}, {640, 720}), rgb(0, 0.f));
    auto& log = pad.object().addComponent<PointerLog>();
    countedButton(canvas, "Firebutton", Place::at({0, 0}, {200, 200}));

    touch(K::TouchDown, 3, {1000, 300});  // look
    touch(K::TouchDown, 5, {100, 620});   // fire
    touch(K::TouchMove, 3, {1050, 310});
    touch(K::TouchUp, 5, {100, 620});
    EXPECT_EQ(clicksOf("Firebutton"), 1);
    EXPECT_EQ(log.kinds(), "d3 ") << "another finger's release leaves this one pressed";
    EXPECT_TRUE(events->pointerHeld(3));
    EXPECT_EQ(events->pressTarget(3), &log);

    touch(K::TouchUp, 3, {1060, 310});
    EXPECT_EQ(log.kinds(), "d3 u3 ");
    EXPECT_EQ(log.entries[1].position, vec2(1060, 310));

    // Down and up within one frame is still a tap.
    queue(K::TouchDown, 7, {100, 620});
    queue(K::TouchUp, 7, {100, 620});
    step();
    EXPECT_EQ(clicksOf("Firebutton"), 2);
}

TEST_F(EventRoutingTest, LostInputReleasesWithoutClicking) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto fire = countedButton(canvas, "Firebutton", Place::center({200, 200}));
    auto& log = fire.button->object().addComponent<PointerLog>();  // after the button: the button handles
    touch(K::TouchDown, 1, kCentre);
    // A second pointer now holds the same button, so the state check after the release needs both
    // the finger and the mouse to have let go.
    mouseDown(kCentre);
    EXPECT_EQ(fire.button->state(), ui::Button::State::Pressed);
    engine.input().releaseAll();  // focus lost: the touch is cancelled, the mouse let go silently
    step(2);
    EXPECT_EQ(clicks.size(), 0u);
    EXPECT_FALSE(events->pointerHeld(1));
    EXPECT_FALSE(events->pointerHeld(-1));
    EXPECT_NE(fire.button->state(), ui::Button::State::Pressed);
    EXPECT_TRUE(log.entries.empty()) << "the first handler up the hierarchy gets the press, only it";
}

TEST_F(EventRoutingTest, PressesFindTheFirstHandlerUpTheHierarchy) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto& panel = ui::makePanel(canvas.object(), "Stick", Place::center({300, 300}), rgb(0x202020));
    auto& log = panel.object().addComponent<PointerLog>();
    ui::makePanel(panel.object(), "Knob", Place::center({100, 100}), rgb(0xffffff));
    ui::makeText(panel.object(), "Label", Place::fill(), "drag me");

    EXPECT_EQ(events->pointerTargetAt(kCentre), &log) << "the knob has no handler of its own";
    // The label fills the panel and is made after the knob, so it would be the topmost hit if text
    // took part in the raycast.
    EXPECT_EQ(events->raycast(kCentre)->graphic->object().name(), "Knob") << "text is not a raycast target";
    click(kCentre);
    EXPECT_EQ(log.kinds(), "d-1 u-1 ");
}

TEST_F(EventRoutingTest, HoverFollowsTheMouseAtOnceAndTheLayoutSoonAfter) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto left = countedButton(canvas, "Left", Place::center({200, 80}, {-300, 0}));
    auto right = countedButton(canvas, "Right", Place::center({200, 80}, {300, 0}));
    const vec2 leftAt = left.button->object().getComponent<ui::RectTransform>()->screenCenter();
    mouseMove(leftAt);
    EXPECT_EQ(events->hovered(), left.button);
    EXPECT_EQ(left.button->state(), ui::Button::State::Highlighted);
    mouseMove(right.button->object().getComponent<ui::RectTransform>()->screenCenter());
    EXPECT_EQ(events->hovered(), right.button) << "a move is taken up on its frame";
    EXPECT_EQ(left.button->state(), ui::Button::State::Normal);
    // The layout changes under a mouse that stays still: a dialog's button slides in beneath it.
    right.button->object().setActive(false);
    left.button->object().getComponent<ui::RectTransform>()->anchoredPosition.x = 300.f;
    step(7);
    EXPECT_EQ(events->hovered(), left.button);
    left.button->object().getComponent<ui::RectTransform>()->anchoredPosition.x = -300.f;
    step(7);
    EXPECT_EQ(events->hovered(), nullptr) << "and slides away";
}

}  // namespace
}  // namespace sp::test

namespace sp::test {
namespace {

// A touch control that lets the mouse through to the game, as the look pads do.
struct MouseThrough : Component {
    int presses = 0;
    void onPointerDown(const PointerEvent&) override { ++presses; }
    // Negative ids belong to the mouse and are left to the game, while finger ids start at 0 and
    // stay with the control. The press is still delivered either way, so presses counts it.
    bool leavesPressToGame(const PointerEvent& e) const override { return e.pointerId < 0; }
};

class PressOwnerTest : public UiFixture {};

TEST_F(PressOwnerTest, APressOnTheUiIsNeverTheGamesAndAQuickClickStillClicks) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    countedButton(canvas, "Pause", Place::at({1.f, 1.f}, {100, 100}, {-20, -20}));
    // The dialog has no handler at all, yet a press on it must still belong to the UI. It covers x
    // 0 to 200 and y 520 to 720, which holds the test point 50, 670.
    ui::makePanel(canvas.object(), "Dialog", Place::at({0.f, 0.f}, {200, 200}, {0, 0}), rgb(0, 1.f));
    auto& pad = ui::makePanel(canvas.object(), "Pad", Place::at({0.5f, 0.5f}, {100, 100}), rgb(0, 0.f));
    auto& through = pad.object().addComponent<MouseThrough>();
    // Read from the layout instead of worked out by hand, so the point follows the button's place:
    // here x 1160 to 1260 and y 20 to 120, giving 1210, 70.
    const vec2 pause = engine.find("Pause")->getComponent<ui::RectTransform>()->screenCenter();
    struct Case {
        const char* where;
        vec2 at;
        bool ui;
    };
    const Case cases[] = {{"button", pause, true},
                          {"dialog backdrop", {50, 670}, true},
                          {"look pad", kCentre, false},
                          {"game view", {300, 300}, false}};
    for (const Case& c : cases) {
        clicks.clear();
        // Press and release within one frame.
        queue(K::MouseMove, 0, c.at);
        queue(K::MouseDown);
        queue(K::MouseUp);
        step();
        const Input& in = engine.input();
        EXPECT_EQ(in.pointerOnUi(-1), c.ui) << c.where;
        EXPECT_EQ(in.getButtonDown("Attack"), !c.ui) << c.where << ": a shot only from the game view";
        if (c.at == pause) {
            EXPECT_EQ(clicksOf("Pause"), 1) << "the one-frame click reached the button";
        }
        // An extra frame without input ends the press, so the next case starts with no pointer
        // owned by the UI.
        step();
        EXPECT_FALSE(in.pointerOnUi(-1)) << c.where << ": the next frame is free again";
    }
    EXPECT_EQ(through.presses, 1) << "the pad saw its press, and the game shot too";
}

}  // namespace
}  // namespace sp::test
