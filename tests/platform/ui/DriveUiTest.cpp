// The UI's drive commands in-process: click, tap, text and image, and their errors.
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "app/Drive.h"
#include "app/DriveUi.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp::test {
namespace {

using ui::Place;

// Builds one screen that holds a target for each outcome: buttons that can be hit, one hidden, one
// covered, pictures with and without a sprite, and text both inside and outside a canvas. Commands
// go to the session as plain lines, and the answers are compared as whole JSON strings.
class DriveUiTest : public UiFixture {
protected:
    DriveUiTest() : session(engine, 1.0 / 60.0) {
        registerUiDriveCommands(session);
        // Nothing needs to be drawn, as layout and hit tests work without a built canvas.
        engine.app().headless = true;
        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        countedButton(canvas, "Playbutton", Place::center({200, 80}, {0, 200}));
        auto shop = countedButton(canvas, "Shopbutton", Place::center({200, 80}, {0, 100}));
        shop.button->object().setActive(false);
        countedButton(canvas, "Quitbutton", Place::center({200, 80}));
        // Fully transparent, yet it still takes the pointer, so a click aimed at Quitbutton does
        // not reach it.
        ui::makePanel(canvas.object(), "Blocker", Place::center({300, 100}), rgb(0, 0.f));  // over Quitbutton
        countedButton(canvas, "SelectGunInside2", Place::at({0, 0}, {100, 100}));
        // The quotes inside the text make the answer prove that JSON escaping works.
        ui::makeText(canvas.object(), "text_kill", Place::at({1, 1}, {200, 40}), "Kills: \"3\"");
        // The sprite has a name but no picture, and the image command still reports that name.
        auto& lock = ui::makePanel(canvas.object(), "locks0", Place::at({0, 1}, {64, 64}), ui::Sprite{"lock", nullptr});
        lock.fillMethod = ui::FillMethod::Radial360;
        lock.fillAmount = 0.25f;
        ui::makePanel(canvas.object(), "Plain_image", Place::at({1, 0}, {64, 64}), rgb(0xffffff));
        engine.createObject("Hint").addComponent<ui::ScreenText>().text = "Tap to start";
        engine.createObject("Label3D").addComponent<TextLabel3D>().text = "Boss 100";
        engine.createObject("Empty");
    }
    // Reads the frame count at the moment of the call and adds the number of frames a command is
    // expected to run.
    std::string frameAnswer(long long framesLater) {
        return "{\"ok\":true,\"frame\":" + std::to_string(engine.time().frameCount + framesLater) + "}";
    }

    DriveSession session;
};

TEST_F(DriveUiTest, ClickPressesAndReleasesOverTwoFramesLikeARealTap) {
    // Worked out before the command runs, because the click itself moves the frame count on by
    // two.
    const std::string expected = frameAnswer(2);
    EXPECT_EQ(session.handle("click Playbutton"), expected);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Playbutton"}));
    EXPECT_EQ(session.handle("click SelectGunInside2"), frameAnswer(2));
    EXPECT_EQ(clicksOf("SelectGunInside2"), 1);
    EXPECT_EQ(session.handle("click Canvas/Playbutton"), frameAnswer(2)) << "paths work too";
    EXPECT_EQ(clicksOf("Playbutton"), 2);
}

TEST_F(DriveUiTest, HiddenOrCoveredButtonsAnswerOkAndDoNotFire) {
    // The answer only says that the press and release were carried out. Whether a button reacted
    // has to be read from the click list, which stays empty for the inactive button and the
    // covered one.
    for (const char* name : {"Shopbutton", "Quitbutton"}) {
        EXPECT_EQ(session.handle(std::string("click ") + name), frameAnswer(2)) << name;
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DriveUiTest, TapPressesAtAScreenPixel) {
    EXPECT_EQ(session.handle("tap 640 160"), frameAnswer(2));   // Playbutton's centre
    EXPECT_EQ(session.handle("tap 5.5 714"), frameAnswer(2));   // SelectGunInside2
    EXPECT_EQ(session.handle("tap 1200 400"), frameAnswer(2));  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Playbutton", "SelectGunInside2"}));
}

TEST_F(DriveUiTest, TextAndImageReadWhatIsShown) {
    struct Case {
        const char* line;
        const char* answer;
    };
    // Text is found on a canvas label, a screen text, a 3D label and a button's child given by
    // path. A plain coloured panel answers with an empty sprite name and a fill of 1.
    const Case cases[] = {
        {"text text_kill", R"({"ok":true,"text":"Kills: \"3\""})"},
        {"text Hint", R"({"ok":true,"text":"Tap to start"})"},
        {"text Label3D", R"({"ok":true,"text":"Boss 100"})"},
        {"text Playbutton/Text", R"({"ok":true,"text":"Playbutton"})"},
        {"image locks0", R"({"ok":true,"sprite":"lock","fill":0.25})"},
        {"image Plain_image", R"({"ok":true,"sprite":"","fill":1})"},
    };
    for (const Case& c : cases) EXPECT_EQ(session.handle(c.line), c.answer) << c.line;
}

TEST_F(DriveUiTest, BadRequestsAreErrorsAndRunNoFrames) {
    struct Case {
        const char* line;
        const char* error;
    };
    // An existing object of the wrong kind gets a different message from an unknown name. For tap,
    // nan counts as not being a number at all, while 1e9 parses and then fails the range check.
    const Case cases[] = {
        {"click Nothing", "unknown object 'Nothing'"},
        {"click Hint", "Hint is not a canvas element (it has no RectTransform)"},
        {"click", "usage: click NAME"},
        {"click a b", "usage: click NAME"},
        {"tap 1", "usage: tap X Y (screen pixels)"},
        {"tap x 1", "usage: tap X Y (screen pixels)"},
        {"tap 1 nan", "usage: tap X Y (screen pixels)"},
        {"tap 1 1e9", "coordinate out of range"},
        {"text Playbutton", "Playbutton has no text"},
        {"text Empty", "Empty has no text"},
        {"text Nothing", "unknown object 'Nothing'"},
        {"image text_kill", "text_kill has no image"},
        {"image Nothing", "unknown object 'Nothing'"},
        {"image", "usage: image NAME"},
    };
    const uint64_t frame = engine.time().frameCount;
    for (const Case& c : cases)
        EXPECT_EQ(session.handle(c.line), std::string(R"({"ok":false,"error":")") + c.error + "\"}") << c.line;
    // Rejected commands must leave the game exactly where it was, without stepping a frame first.
    EXPECT_EQ(engine.time().frameCount, frame);

    // Leaves the left button held across a frame. A click would have to press a button that is
    // already down, so it is refused.
    session.handle("mouse down 0");
    session.handle("step 1");
    EXPECT_EQ(session.handle("click Playbutton"),
              R"({"ok":false,"error":"the left mouse button is held down; release it first"})");
}

// Uses a bare engine instead of the fixture, so no UI event system has been added. The canvas does
// exist, which keeps the error from being about an unknown object.
TEST(DriveUiWithoutEvents, ClickSaysTheEventSystemIsMissing) {
    Engine engine;
    DriveSession session(engine, 1.0 / 60.0);
    registerUiDriveCommands(session);
    ui::makeCanvas(engine, "Canvas");
    EXPECT_EQ(session.handle("click Canvas"), R"({"ok":false,"error":"the UI event system is not running"})");
}

}  // namespace
}  // namespace sp::test
