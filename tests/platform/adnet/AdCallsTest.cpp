// The call record: the strings the game's calls leave, with the consent flag both ways.
#include <gtest/gtest.h>

#include "AdFixture.h"

namespace sp::test {
namespace {

using Calls = std::vector<std::string>;

// Each test makes its calls, then empties the record with take() and compares the whole list in
// order, so a missing, extra or swapped string fails. No frame is stepped here: a string is
// recorded inside the call itself.
class AdCallsTest : public AdFixture {};

TEST_F(AdCallsTest, RecordsEachCallWithTheConsentFlagWhereARequestIsBuilt) {
    // Both passes share one engine, so the second list matches only because take() emptied the
    // record after the first.
    for (const bool personalized : {false, true}) {
        // The suffix belongs to the calls that are handed the consent choice, initialize and load.
        // Creating, asking and showing carry none.
        const std::string flag = personalized ? "(personalized)" : "(nonPersonalized)";
        ads->display().initialize("app", RequestOptions{personalized});
        auto ad = ads->display().createInterstitial("unit");
        ad->load(AdRequest{personalized});
        (void)ad->isLoaded();
        // No time has passed since load, so the ad cannot have filled yet. The show is recorded
        // all the same: the record holds what was asked for, not what came of it.
        ad->show();
        ads->video().initialize("game", false, RequestOptions{personalized});
        // Test mode is written before the flag, as in
        // VideoAdNetwork.initialize:testMode(personalized).
        ads->video().initialize("game", true, RequestOptions{personalized});
        EXPECT_EQ(ads->calls().take(), (Calls{
                                           "DisplayAdNetwork.initialize" + flag,
                                           "DisplayAdNetwork.createInterstitial",
                                           "DisplayAdNetwork.Interstitial.load" + flag,
                                           "DisplayAdNetwork.Interstitial.isLoaded",
                                           "DisplayAdNetwork.Interstitial.show",
                                           "VideoAdNetwork.initialize" + flag,
                                           "VideoAdNetwork.initialize:testMode" + flag,
                                       }));
    }
}

TEST_F(AdCallsTest, NamesPlacementsAndArgumentsOnlyWhenNotTheDefaults) {
    (void)ads->video().isInitialized();
    (void)ads->video().isReady();
    (void)ads->video().isReady("rewardedVideo");
    ads->video().show();
    // Naming the default placement must leave the same string as leaving it out.
    ads->video().show(VideoAdNetwork::kDefaultPlacement);
    ads->video().show("rewardedVideo", {});
    (void)ads->autoInterstitial().showAd();
    (void)ads->autoInterstitial().showAd(AutoAdType::Video, "menu");
    ads->cachedInterstitial().cacheInterstitial();
    ads->cachedInterstitial().showInterstitial("Pause");
    (void)ads->cachedInterstitial().hasInterstitial();
    ads->display().hideBanner();
    // An argument follows its call after a colon, and the ad type is written as its number, so
    // showAd(AutoAdType::Video, "menu") ends in :2:menu.
    EXPECT_EQ(ads->calls().take(), (Calls{
                                       "VideoAdNetwork.isInitialized",
                                       "VideoAdNetwork.isReady",
                                       "VideoAdNetwork.isReady:rewardedVideo",
                                       "VideoAdNetwork.show",
                                       "VideoAdNetwork.show",
                                       "VideoAdNetwork.show:rewardedVideo",
                                       "AutoInterstitialNetwork.showAd",
                                       "AutoInterstitialNetwork.showAd:2:menu",
                                       "CachedInterstitialNetwork.cacheInterstitial",
                                       "CachedInterstitialNetwork.showInterstitial:Pause",
                                       "CachedInterstitialNetwork.hasInterstitial",
                                       "DisplayAdNetwork.hideBanner",
                                   }));
    EXPECT_TRUE(ads->calls().take().empty()) << "take clears";
}

TEST_F(AdCallsTest, AFullRecordDropsTheOldestAndSaysSo) {
    AdCalls calls;
    // Writes "0" up to kMaxKept + 2, three more than fit, so "0", "1" and "2" are pushed out and
    // "3" becomes the oldest left.
    for (size_t i = 0; i < AdCalls::kMaxKept + 3; ++i) calls.record(std::to_string(i));
    EXPECT_EQ(logsWith("the call record is full").size(), 1u) << "once, not per call";
    const Calls got = calls.take();
    ASSERT_EQ(got.size(), AdCalls::kMaxKept);
    EXPECT_EQ(got.front(), "3");
    EXPECT_EQ(got.back(), std::to_string(AdCalls::kMaxKept + 2));
    EXPECT_EQ(logsWith("3 older ad calls were dropped").size(), 1u);
}

}  // namespace
}  // namespace sp::test
