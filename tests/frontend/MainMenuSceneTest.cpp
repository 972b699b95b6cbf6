#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "frontend/MainMenuScene.h"

namespace sp::test {
namespace {

class MainMenuSceneTest : public FrontEndFixture {
protected:
    MainMenuSceneTest() {
        // Returning true reports success to the caller, so the URL is recorded and nothing is
        // really opened.
        engine.app().setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void build() {
        SceneObject& o = engine.createObject("MainMenuScene");
        o.addComponent<AudioSource>();
        menu = &o.addComponent<MainMenuScene>();
        menu->click = clickClip;
    }
    void openMenu() {
        open(1, [this] { build(); });
        step();  // first frame
    }

    MainMenuScene* menu = nullptr;
    std::vector<std::string> opened;
};

const std::vector<std::string> kStartUp = {
    "DisplayAdNetwork.initialize(nonPersonalized)", "DisplayAdNetwork.createInterstitial",
    "DisplayAdNetwork.Interstitial.load(nonPersonalized)", "VideoAdNetwork.initialize(nonPersonalized)"};

TEST_F(MainMenuSceneTest, EveryOpeningRunsTheAdStartUpWithAFreshInterstitial) {
    openMenu();
    EXPECT_EQ(ads->calls().take(), kStartUp) << "display, interstitial load, video without test ads";
    // Each round leaves for scene 2 and comes back. Since take() empties the recorder, a visit
    // that skipped or doubled a call would show in its own round.
    for (int visit = 2; visit <= 3; ++visit) {
        engine.loadScene(2);
        step();
        engine.loadScene(1);
        step();  // the load
        step();  // the menu's first frame
        EXPECT_EQ(ads->calls().take(), kStartUp) << "visit " << visit;
    }
}

TEST_F(MainMenuSceneTest, RateOpensExactlyTheStorePageOfThisPackage) {
    openMenu();
    menu->Button_Rateus();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("market://details?id=") + App::packageId());
    EXPECT_EQ(opened[0], MainMenuScene::rateURL());
    EXPECT_EQ(voices(), 1);
}

struct Operation {
    const char* name;
    int scene;  // scene active after the next frame
    bool quits;
};

class MainMenuOperationTest : public MainMenuSceneTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(MainMenuOperationTest, ClicksOnceThenDoesItsOneThing) {
    const Operation op = GetParam();
    openMenu();
    ads->calls().take();
    ASSERT_TRUE(menu->callMethod(op.name));
    EXPECT_EQ(voices(), 1) << "one click";
    EXPECT_EQ(engine.app().quitRequested(), op.quits);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(sceneAfterFrame(), op.scene);
    // The second half is true for Playbutton, which leaves for scene 2, so the empty list is
    // demanded of the two buttons that stay in the menu.
    EXPECT_TRUE(ads->calls().take().empty() || op.scene != 1) << "no ad calls of its own";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuOperationTest,
                         ::testing::Values(Operation{"Playbutton", 2, false}, Operation{"MoreAppsLink", 1, false},
                                           Operation{"Onyesclick", 1, true}));

TEST_F(MainMenuSceneTest, WithoutTheFacadeTheStartUpIsLoggedOnceAndSkipped) {
    for (int i = 0; i <= 1; ++i)
        engine.registerScene({i, "S", [this, i](Engine&) {
                                  if (i == 1) build();
                              }});
    ASSERT_TRUE(engine.loadSceneNow(1));
    step();
    MainMenuScene::InitAllADs();
    EXPECT_EQ(logsWith("no ad facade").size(), 1u);
    EXPECT_TRUE(ads->calls().take().empty());
}

}  // namespace
}  // namespace sp::test
