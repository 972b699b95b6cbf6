#include <array>

#include "FrontEndFixture.h"
#include "frontend/LevelSelectionScript.h"

namespace sp::test {
namespace {

constexpr int kLevelScene = 3;

class LevelSelectionScriptTest : public FrontEndFixture {
protected:
    void openScreen() {
        open(kLevelScene, [this] { build(); });
        step();  // first frame
    }

    void build() {
        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        SceneObject& c = canvas.object();
        SceneObject& screen = engine.createObject("LevelSelection");
        screen.setActive(false);
        screen.addComponent<AudioSource>();
        ls = &screen.addComponent<LevelSelectionScript>();
        ls->Click = clickClip;
        for (int i = 0; i < 10; ++i)
            ls->locks
                .emplace_back(&ui::makeElement(c, "locks" + std::to_string(i), ui::Place::fill()).object().transform());
        SceneObject& loading = ui::makeElement(c, "Loading", ui::Place::fill()).object();
        loading.setActive(false);
        ls->Loading = &loading;
        ls->levelTarget = &ui::makeText(c, "levelTarget", ui::Place::fill(), "");
        ls->score = &ui::makeText(c, "score", ui::Place::fill(), "");
        screen.setActive(true);
    }

    // Reads the lock's own active flag; true means the level behind that button is still locked.
    bool lockShown(int i) { return ls->locks[static_cast<size_t>(i)]->object().activeSelf(); }
    int pref(const std::string& key) { return engine.prefs().getInt(key); }
    const std::string& text() { return ls->levelTarget->text; }

    LevelSelectionScript* ls = nullptr;
};

TEST_F(LevelSelectionScriptTest, FirstRunUnlocksOnlyLevelOneAndShowsItsOpeningText) {
    engine.prefs().setInt("TotalReward", 73);
    openScreen();
    EXPECT_EQ(pref("levels1"), 1);
    EXPECT_EQ(text(), "Kill 2 terrorists and clear the area") << "the opening text has no full stop";
    EXPECT_EQ(ls->score->text, "73");
    EXPECT_EQ(adCalls("AutoInterstitialNetwork.showAd"), 1);
    EXPECT_FALSE(lockShown(0));
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(lockShown(i)) << "button " << i;
    // None of levels 11 to 20 has an unlock pref yet, so even the first button of the second mode
    // is locked.
    ls->ModeSelection(1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(lockShown(i)) << "mode two, button " << i;
    engine.prefs().setInt("levels11", 1);
    // Going back to mode 0 and in again makes the screen read the new "levels11" value.
    ls->ModeSelection(0);
    ls->ModeSelection(7);  // anything but 0 is the second mode
    EXPECT_EQ(ls->firstLevel(), 11);
    EXPECT_FALSE(lockShown(0));
    EXPECT_TRUE(lockShown(1));
}

TEST_F(LevelSelectionScriptTest, EachButtonWritesItsLevelsTextAndRobotFlag) {
    struct Case {
        int mode, button;
        const char* text;
        bool robot;
    };
    // The wording follows the button and not the mode; buttons 6 and 7 lie on either side of the
    // robot boundary. Button 0 comes straight after a robot level, so a flag that was not cleared
    // would show.
    const Case cases[] = {
        {0, 6, "Kill 6 terrorists and clear the area.", false},
        {0, 7, "Kill 7 terrorists and clear the area. Kill Big robot using Gernade", true},
        {0, 9, "Kill 9 terrorists and clear the area. Kill Big robot using Gernade", true},
        {0, 0, "Kill 2 terrorists and clear the area.", false},
        {1, 4, "Kill 6 terrorists and clear the area.", false},
        {1, 8, "Kill 9 terrorists and clear the area. Kill Big robot using Gernade", true},
    };
    openScreen();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " button " << k.button);
        ls->ModeSelection(k.mode);
        ls->CheckLevelIslocked(k.button);
        EXPECT_EQ(text(), k.text);
        EXPECT_EQ(ls->robotMission(), k.robot);
    }
}

TEST_F(LevelSelectionScriptTest, PlayOnALockedLevelOnlyClicksAndAsksForAds) {
    openScreen();
    ls->CheckLevelIslocked(3);  // level 4, locked; its text shows all the same
    EXPECT_EQ(text(), "Kill 5 terrorists and clear the area.");
    const int before = voices();
    ls->Play();
    EXPECT_EQ(voices(), before + 1);
    // take() empties the recorder, so the list is copied once and searched afterwards.
    const auto calls = ads->calls().take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisplayAdNetwork.createInterstitial"), calls.end())
        << "the display interstitial is asked for even on a locked level";
    EXPECT_EQ(pref("currentLevel"), 0);
    // hasKey is needed here, because a missing key and a stored 0 both read as 0.
    EXPECT_FALSE(engine.prefs().hasKey("RoboScene4"));
    EXPECT_FALSE(ls->Loading->activeSelf());
    EXPECT_FALSE(engine.loadPending());
}

TEST_F(LevelSelectionScriptTest, PlayStoresTheLevelAndItsRobotFlagAndPicksTheMap) {
    struct Case {
        int mode, button;  // button -1: none pressed
        int level, robot, scene;
    };
    // With no button pressed, the mode's first level is played: 1 or 11. With one, mode 1 and
    // button 7 give 11 + 7 = 18, a robot level on scene 5.
    const Case cases[] = {
        {0, -1, 1, 0, 4}, {0, 6, 7, 0, 4}, {0, 9, 10, 1, 4}, {1, -1, 11, 0, 5}, {1, 7, 18, 1, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        for (int n = 1; n <= 20; ++n) engine.prefs().setInt("levels" + std::to_string(n), 1);
        // The odd starting value proves that Play writes the flag: an expected 0 could otherwise
        // come from a key that was never set.
        engine.prefs().setInt("RoboScene" + std::to_string(k.level), 7);
        openScreen();
        ls->ModeSelection(k.mode);
        if (k.button >= 0) ls->CheckLevelIslocked(k.button);
        ls->Play();
        EXPECT_EQ(pref("currentLevel"), k.level);
        EXPECT_EQ(pref("RoboScene" + std::to_string(k.level)), k.robot);
        EXPECT_TRUE(ls->Loading->activeSelf());
        EXPECT_EQ(logsWith("bigRoboMission").size(), 1u);
        // The load holds the window still, so the card is drawn for a frame before it.
        EXPECT_EQ(sceneAfterFrame(), 3);
        EXPECT_EQ(sceneAfterFrame(), k.scene);
    }
}

TEST_F(LevelSelectionScriptTest, SwitchingModeKeepsTheSelectedButtonAndItsText) {
    engine.prefs().setInt("levels20", 1);
    openScreen();
    ls->CheckLevelIslocked(9);  // level 10
    const std::string levelTen = text();
    ls->ModeSelection(1);
    // Button 9 is kept while the first level moves from 1 to 11, so the selection goes from 10 to
    // 20. The text is not written again, and level 20 needs its unlock pref for Play to go
    // through.
    EXPECT_EQ(ls->selectedLevel(), 20);
    EXPECT_EQ(text(), levelTen);
    EXPECT_FALSE(lockShown(9));
    ls->Play();
    EXPECT_EQ(pref("currentLevel"), 20);
    EXPECT_EQ(pref("RoboScene20"), 1);
    // This frame still belongs to the loading card; the scene changes in the next one.
    sceneAfterFrame();
    EXPECT_EQ(sceneAfterFrame(), 5);
}

TEST_F(LevelSelectionScriptTest, BackReturnsToTheShop) {
    openScreen();
    ls->Back();
    EXPECT_EQ(sceneAfterFrame(), 2);
}

TEST_F(LevelSelectionScriptTest, AButtonIndexOutsideTheModeIsLoggedAndIgnored) {
    openScreen();
    ls->CheckLevelIslocked(4);
    // 10 is one past the last button and -1 is one before the first. Both must leave the selection
    // and text of button 4 alone.
    for (int bad : {10, -1}) ls->CheckLevelIslocked(bad);
    EXPECT_EQ(logsWith("is not a level button").size(), 2u);
    EXPECT_EQ(ls->selectedButton(), 4);
    EXPECT_EQ(text(), "Kill 6 terrorists and clear the area.");
}

}  // namespace
}  // namespace sp::test
