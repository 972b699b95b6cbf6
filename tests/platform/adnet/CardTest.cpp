// The ad card over the game: nothing underneath gets a press while it is up, whatever canvas the
// game has there, and the game's controls work again once it is closed.
#include <gtest/gtest.h>

#include "AdFixture.h"

namespace sp::test {
namespace {

class CardTest : public AdFixture {
protected:
    CardTest() {
        // A game screen with a high sort order of its own and a button at the centre, where no part
        // of the card but its backdrop is.
        ui::Canvas& game = ui::makeCanvas(engine, "Hud", 1000);
        auto play = ui::makeButton(game.object(), "Playbutton", "Play", ui::Place::center({300, 120}));
        play.button->onClick.add([this] { ++plays; });
        // And one under the close control, so a close is never also a press of the game's.
        auto corner = ui::makeButton(game.object(), "Cornerbutton", "Corner", ui::Place::at({1.f, 1.f}, {400.f, 200.f}));
        corner.button->onClick.add([this] { ++corners; });
    }
    const vec2 centre{640.f, 360.f};
    int plays = 0;
    int corners = 0;
};

TEST_F(CardTest, BlocksEveryPressUntilClosed) {
    click(centre);
    ASSERT_EQ(plays, 1) << "the game's button works before the ad";

    loadedInterstitial()->show();
    step();
    click(centre);
    EXPECT_EQ(plays, 1) << "the card is over the button";
    InputEvent down{InputEvent::Kind::TouchDown}, up{InputEvent::Kind::TouchUp};
    down.index = up.index = 3;
    down.value = up.value = centre;
    engine.input().queue(down);
    step();
    engine.input().queue(up);
    step();
    EXPECT_EQ(plays, 1) << "fingers too";

    closeCard();
    EXPECT_EQ(corners, 0);
    step();
    click(centre);
    EXPECT_EQ(plays, 2) << "the game gets presses again";
}

TEST_F(CardTest, StaysOverANewSceneUntilClosed) {
    engine.registerScene({0, "Menu", [](Engine& e) { ui::makeCanvas(e, "MenuCanvas"); }});
    engine.registerScene({1, "Level", [](Engine& e) { ui::makeCanvas(e, "LevelCanvas"); }});
    engine.loadSceneNow(0);
    loadedInterstitial()->show();
    engine.loadScene(1);
    step(2);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(ads->cardShowing());
    closeCard();
    EXPECT_FALSE(ads->cardShowing());
}

}  // namespace
}  // namespace sp::test
