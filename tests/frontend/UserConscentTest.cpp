/*
 * Checks the consent dialog and its effect on the ad start-up. The answer lives in two prefs:
 * "Conscent_toggle" says that one was given and "UserBasedADS" holds it. Without an answer the
 * dialog waits and starts no ads itself; a press stores the answer, starts the ads and hides the
 * dialog. On later runs the stored answer is used at once, and a menu in the same scene takes over
 * the start-up.
 */
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "frontend/MainMenuScene.h"
#include "frontend/UserConscent.h"

namespace sp::test {
namespace {

class UserConscentTest : public FrontEndFixture {
protected:
    void openDialog(bool withMenu = false) {
        open(1, [this, withMenu] {
            SceneObject& root = ui::makeCanvas(engine, "Canvas").object();
            if (withMenu) root.addComponent<MainMenuScene>();
            dialog = &ui::makeElement(root, "consentDialaog", ui::Place::fill()).object();
            yes = ui::makeButton(*dialog, "yes", "YES", ui::Place::center({200, 80})).button;
            no = ui::makeButton(*dialog, "no", "NO", ui::Place::center({200, 80})).button;
            // The component sits on its own object, outside the dialog it hides. Its references
            // are filled before the first step, after which the buttons are expected to respond.
            auto& c = engine.createObject("UserConscent").addComponent<UserConscent>();
            c.consentDialaog = dialog;
            c.yes = yes;
            c.no = no;
        });
        step();  // first frame
    }
    int pref(const char* key) { return engine.prefs().getInt(key); }
    // Builds the full start-up list for one consent suffix. createInterstitial carries no suffix,
    // because the consent is passed when the interstitial is loaded.
    static std::vector<std::string> startUp(const char* consent) {
        const std::string s = consent;
        return {"DisplayAdNetwork.initialize" + s, "DisplayAdNetwork.createInterstitial",
                "DisplayAdNetwork.Interstitial.load" + s, "VideoAdNetwork.initialize" + s};
    }

    SceneObject* dialog = nullptr;
    ui::Button* yes = nullptr;
    ui::Button* no = nullptr;
};

struct Answer {
    bool yes;
    int userBased;
    const char* consent;
};

class UserConscentAnswerTest : public UserConscentTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(UserConscentAnswerTest, FirstRunWaitsForAnAnswerThenStoresItStartsTheAdsAndHides) {
    const Answer a = GetParam();
    openDialog();
    step(30);
    EXPECT_TRUE(dialog->activeSelf()) << "the question waits for the player";
    EXPECT_TRUE(ads->calls().take().empty()) << "nothing starts before an answer";
    EXPECT_EQ(pref("Conscent_toggle"), 0);

    ASSERT_TRUE((a.yes ? yes : no)->click());
    EXPECT_EQ(pref("Conscent_toggle"), 1);
    EXPECT_EQ(pref("UserBasedADS"), a.userBased);
    // The answer has to be stored before the ads start. In the other order, a first yes would
    // still start them as nonPersonalized.
    EXPECT_EQ(ads->calls().take(), startUp(a.consent)) << "the facade reads the fresh answer";
    EXPECT_FALSE(dialog->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, UserConscentAnswerTest,
                         ::testing::Values(Answer{true, 1, "(personalized)"}, Answer{false, 0, "(nonPersonalized)"}));

TEST_F(UserConscentTest, LaterRunsHideTheDialogAndStartTheAdsWithoutAPress) {
    for (int userBased : {0, 1}) {
        engine.prefs().setInt("Conscent_toggle", 1);
        engine.prefs().setInt("UserBasedADS", userBased);
        openDialog();
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_EQ(ads->calls().take(), startUp(userBased ? "(personalized)" : "(nonPersonalized)"));
        EXPECT_EQ(pref("Conscent_toggle"), 1);
        EXPECT_EQ(pref("UserBasedADS"), userBased) << "an earlier answer is never rewritten";
        // The dialog is shown again so that the button can be pressed. The click itself succeeds,
        // but with no listener bound it must not start the ads a second time.
        dialog->setActive(true);
        ASSERT_TRUE(yes->click());
        EXPECT_TRUE(ads->calls().take().empty()) << "the buttons are not bound once answered";
    }
}

TEST_F(UserConscentTest, BesideTheMenuTheAdsStartOnceAndAgainOnlyForAnAnswerGivenThere) {
    // No answer is stored yet, so the menu starts with nonPersonalized ads, and the press below
    // repeats the start-up with the new consent.
    openDialog(true);
    EXPECT_EQ(ads->calls().take(), startUp("(nonPersonalized)")) << "the menu's own start";
    ASSERT_TRUE(yes->click());
    EXPECT_EQ(ads->calls().take(), startUp("(personalized)"));
    openDialog(true);
    // Comparing the exact list also rules out a double start, which would give eight calls instead
    // of four.
    EXPECT_EQ(ads->calls().take(), startUp("(personalized)")) << "answered before: the menu alone starts them";
}

TEST_F(UserConscentTest, MissingButtonsAreLoggedAndTheOtherAnswerStillWorks) {
    open(1, [this] {
        SceneObject& root = ui::makeCanvas(engine, "Canvas").object();
        dialog = &ui::makeElement(root, "consentDialaog", ui::Place::fill()).object();
        no = ui::makeButton(*dialog, "no", "NO", ui::Place::center({200, 80})).button;
        auto& c = engine.createObject("UserConscent").addComponent<UserConscent>();
        c.consentDialaog = dialog;
        // The yes reference stays unset. That must cost one log entry and not stop the no button
        // from being bound.
        c.no = no;
    });
    step();
    EXPECT_EQ(logsWith("no yes button").size(), 1u);
    ASSERT_TRUE(no->click());
    // This is the pref that proves the press was stored, since "UserBasedADS" reads 0 with or
    // without an answer.
    EXPECT_EQ(pref("Conscent_toggle"), 1);
    EXPECT_EQ(pref("UserBasedADS"), 0);
    EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace sp::test
