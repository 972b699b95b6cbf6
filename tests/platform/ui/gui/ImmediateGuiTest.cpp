// The immediate GUI answers mouse and touch headless: buttons click once, on release over them.
#include <gtest/gtest.h>

#include "platform/ui/gui/ImmediateGui.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct Menu : Component {
    int resumes = 0, quits = 0;
    void onGUI() override {
        gui::setColor({1, 1, 1, 0.8f});
        gui::drawTexture({0, 0, 100, 100}, picture);
        if (gui::button({100, 100, 200, 60}, "Continue")) ++resumes;
        if (gui::button({100, 200, 200, 60}, "Menu")) ++quits;
        gui::label({10, 10, 300, 30}, "Paused");
    }
    std::shared_ptr<const Image> picture = std::make_shared<Image>(4, 4);
};

class ImmediateGuiTest : public EngineFixture {
protected:
    ImmediateGuiTest() : gui(engine.addSystem<ImmediateGui>(engine)) {}
    void mouse(InputEvent::Kind kind, vec2 at = {}) {
        InputEvent e{kind};
        e.value = at;
        e.index = 0;
        engine.input().queue(e);
        step();
    }
    ImmediateGui& gui;
};

TEST_F(ImmediateGuiTest, AButtonClicksOnceWhenPressedAndReleasedOnIt) {
    auto& menu = engine.createObject("Menu").addComponent<Menu>();
    step(2);
    EXPECT_GT(gui.canvas().vertices().size(), 0u) << "buttons and text were drawn";
    using K = InputEvent::Kind;
    mouse(K::MouseMove, {200, 130});
    mouse(K::MouseDown);
    EXPECT_EQ(menu.resumes, 0) << "nothing on the press";
    mouse(K::MouseUp);
    EXPECT_EQ(menu.resumes, 1);
    step(3);
    EXPECT_EQ(menu.resumes, 1) << "once";
    EXPECT_EQ(menu.quits, 0);

    // Pressed on one button and released on the other: neither fires.
    mouse(K::MouseDown);
    mouse(K::MouseMove, {200, 230});
    mouse(K::MouseUp);
    EXPECT_EQ(menu.resumes, 1);
    EXPECT_EQ(menu.quits, 0);

    // A finger works as the pointer.
    InputEvent down{K::TouchDown};
    down.index = 4;
    down.value = {200, 230};
    engine.input().queue(down);
    step(2);
    InputEvent up{K::TouchUp};
    up.index = 4;
    up.value = {200, 230};
    engine.input().queue(up);
    step(2);
    EXPECT_EQ(menu.quits, 1);
}

// A quick click or tap can go down and up between two frames; the button must still see it, once,
// and a release in that frame elsewhere must not click what lies under the pointer later.
TEST_F(ImmediateGuiTest, APressAndReleaseWithinOneFrameClicksOnce) {
    auto& menu = engine.createObject("Menu").addComponent<Menu>();
    step(2);
    using K = InputEvent::Kind;
    auto both = [&](K downKind, K upKind, vec2 at) {
        for (K k : {downKind, upKind}) {
            InputEvent e{k};
            e.index = 0;
            e.value = at;
            engine.input().queue(e);
        }
        step();
    };
    mouse(K::MouseMove, {200, 130});
    both(K::MouseDown, K::MouseUp, {});
    step(3);
    EXPECT_EQ(menu.resumes, 1) << "mouse";

    // A finger's tap, with the mouse resting over the other button: the release is the finger's.
    both(K::TouchDown, K::TouchUp, {200, 230});
    step(3);
    EXPECT_EQ(menu.quits, 1) << "finger";
    EXPECT_EQ(menu.resumes, 1);

    // A finger lifted after a held press is an ordinary release, not a second tap.
    InputEvent down{K::TouchDown};
    down.value = {200, 230};
    engine.input().queue(down);
    step(2);
    InputEvent up{K::TouchUp};
    up.value = {200, 230};
    engine.input().queue(up);
    step(3);
    EXPECT_EQ(menu.quits, 2);
}

// Frames where nothing draws may leave the library out; a press made then must still be followed.
TEST_F(ImmediateGuiTest, AMenuThatComesAndGoesDrawsNothingHiddenAndOnlyClicksOnItsOwnPress) {
    auto& menu = engine.createObject("Menu").addComponent<Menu>();
    menu.object().setActive(false);
    step(3);
    EXPECT_EQ(gui.canvas().vertices().size(), 0u) << "nothing drawn while hidden";
    using K = InputEvent::Kind;
    mouse(K::MouseMove, {200, 130});
    mouse(K::MouseDown);
    menu.object().setActive(true);
    step(2);
    mouse(K::MouseUp);
    EXPECT_EQ(menu.resumes, 0) << "the press began before the button was there";
    mouse(K::MouseDown);
    mouse(K::MouseUp);
    EXPECT_EQ(menu.resumes, 1);

    // Hidden while held, shown again after the release: the release was seen, no click later.
    mouse(K::MouseDown);
    menu.object().setActive(false);
    mouse(K::MouseUp);
    step(3);
    menu.object().setActive(true);
    step(2);
    EXPECT_EQ(menu.resumes, 1);
    EXPECT_GT(gui.canvas().vertices().size(), 0u);
}

TEST_F(ImmediateGuiTest, CallsOutsideTheGuiPassAreRefusedAndF1TogglesTheOverlay) {
    EXPECT_FALSE(gui::button({0, 0, 10, 10}, "x"));
    EXPECT_EQ(logsWith("outside an onGUI").size(), 1u);
    EXPECT_EQ(gui::screenWidth(), 1280);
    EXPECT_FALSE(gui.overlayVisible());
    engine.input().queue({InputEvent::Kind::KeyDown, "f1"});
    step();
    EXPECT_TRUE(gui.overlayVisible());
    const size_t withOverlay = gui.canvas().vertices().size();
    engine.input().queue({InputEvent::Kind::KeyUp, "f1"});
    engine.input().queue({InputEvent::Kind::KeyDown, "f1"});
    step();
    EXPECT_FALSE(gui.overlayVisible());
    EXPECT_LT(gui.canvas().vertices().size(), withOverlay);
}

}  // namespace
}  // namespace sp::test
