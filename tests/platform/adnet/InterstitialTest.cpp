// Display interstitials: when they fill, that they show once, and what stops them filling.
#include <gtest/gtest.h>

#include <ostream>

#include "AdFixture.h"

namespace sp::test {
namespace {

// An ad here goes from load, through a delay, to loaded, and a show uses it up. NoFill below
// builds on this class for the cases where the delay ends with nothing.
class InterstitialTest : public AdFixture {};

TEST_F(InterstitialTest, LoadsAfterTheDelayThenShowsOnceAsACard) {
    auto ad = ads->display().createInterstitial("unit");
    EXPECT_FALSE(ad->isLoaded());
    ad->load({});
    // The two runs bracket the delay: 0.1 s short of it, then 0.1 s past it.
    run(adsim::kLoadSeconds - 0.1);
    EXPECT_FALSE(ad->isLoaded()) << "still on its way";
    run(0.2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_TRUE(ad->isLoaded()) << "asking does not use it up";
    EXPECT_FALSE(ads->cardShowing());

    ad->show();
    EXPECT_TRUE(ads->cardShowing());
    EXPECT_FALSE(ad->isLoaded()) << "a shown ad is not loaded any more";
    EXPECT_EQ(textOf("AdTitle"), "Advertisement");
    EXPECT_EQ(textOf("AdNetworkName"), "DisplayAdNetwork");
    EXPECT_EQ(textOf("AdDetail"), "Non-personalised");

    step();
    closeCard();
    EXPECT_FALSE(ads->cardShowing());
    // The card stops counting as showing with the close click, while its object is looked for
    // after one more frame.
    step();
    EXPECT_EQ(engine.find("AdCard"), nullptr);

    ad->show();
    EXPECT_FALSE(ads->cardShowing()) << "the same ad never shows twice";
    EXPECT_EQ(logsWith("is not loaded").size(), 1u);

    // The consent choice travels with the load: this one gives a card marked Personalised, where
    // the empty request above gave Non-personalised.
    ad->load({true});
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(ad->isLoaded()) << "loading again after a show fills a fresh ad";
    ad->show();
    EXPECT_EQ(textOf("AdDetail"), "Personalised");
}

TEST_F(InterstitialTest, LoadsOnRealTimeWhileTheGameIsPaused) {
    // Scaled time stands still from here, so a load that counted on it would not end.
    engine.time().timeScale = 0.f;
    auto ad = ads->display().createInterstitial("unit");
    ad->load({});
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(ad->isLoaded());
}

enum class Change { None, Offline, Online, FillOff };

struct NoFillCase {
    const char* name;
    Change beforeLoad;
    Change midway;  // half way through the load
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the struct's raw bytes.
void PrintTo(const NoFillCase& c, std::ostream* os) { *os << c.name; }

class NoFill : public InterstitialTest, public ::testing::WithParamInterface<NoFillCase> {
protected:
    void apply(Change c) {
        if (c == Change::Offline) setOnline(false);
        if (c == Change::Online) setOnline(true);
        if (c == Change::FillOff) ads->setFill(false);
    }
};

TEST_P(NoFill, NothingFills) {
    const NoFillCase& c = GetParam();
    // One change comes before the load is asked for and the other at half its delay, so both the
    // start of a load and its end are checked.
    apply(c.beforeLoad);
    auto ad = ads->display().createInterstitial("unit");
    ad->load({});
    run(adsim::kLoadSeconds / 2);
    apply(c.midway);
    // In all 3.5 load times pass, so an ad that was merely late would be caught.
    run(adsim::kLoadSeconds * 3);
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ads->cardShowing());
}

// The second row shows that a load asked for offline is not taken up again once the connection is
// back. The game has to ask anew, unlike with the auto network.
const NoFillCase kNoFill[] = {
    {"Offline", Change::Offline, Change::None},
    {"OfflineWhenAskedOnlineLater", Change::Offline, Change::Online},
    {"GoesOfflineWhileLoading", Change::None, Change::Offline},
    {"FillOff", Change::FillOff, Change::None},
    {"FillTurnedOffWhileLoading", Change::None, Change::FillOff},
};
// The lambda turns the case name into the test name, so a name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Interstitial, NoFill, ::testing::ValuesIn(kNoFill),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, FillOffDropsALoadedAdAndOnFillsAgain) {
    auto ad = loadedInterstitial();
    ads->setFill(false);
    EXPECT_FALSE(ad->isLoaded());
    ads->setFill(true);
    EXPECT_FALSE(ad->isLoaded()) << "a dropped ad does not come back";
    ad->load({});
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(InterstitialTest, ALoadedAdStaysLoadedWhileAnotherCoversTheScreen) {
    auto first = loadedInterstitial();
    auto second = loadedInterstitial();
    first->show();
    // A refused show must not use the ad up, or the game would lose an ad nobody saw.
    second->show();
    EXPECT_TRUE(second->isLoaded()) << "refused, so still usable";
    EXPECT_EQ(logsWith("another ad is on the screen").size(), 1u);
    step();
    closeCard();
    step();
    second->show();
    EXPECT_TRUE(ads->cardShowing());
    EXPECT_FALSE(second->isLoaded());
}

TEST_F(InterstitialTest, ALoadWhileOneRunsIsIgnored) {
    auto ad = ads->display().createInterstitial("unit");
    ad->load({});
    // The waits add up to 1.2 load times after the first call but 0.6 after the second, so the ad
    // is loaded at the end only if the second call did not restart the delay.
    run(adsim::kLoadSeconds * 0.6);
    ad->load({});
    EXPECT_EQ(logsWith("load ignored").size(), 1u);
    run(adsim::kLoadSeconds * 0.6);
    EXPECT_TRUE(ad->isLoaded()) << "the first load's time counts, not the second's";
}

}  // namespace
}  // namespace sp::test
