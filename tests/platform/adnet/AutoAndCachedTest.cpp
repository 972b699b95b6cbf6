// The two interstitial networks the game calls without initialising: the one that prepares its ad
// by itself, and the one that caches per location.
#include <gtest/gtest.h>

#include "AdFixture.h"

namespace sp::test {
namespace {

// Waits are written as the simulation's own delays plus 0.1 s, so the frame that crosses the delay
// has run before the check.
class AutoAndCachedTest : public AdFixture {};

TEST_F(AutoAndCachedTest, AutoNetworkPreparesItsOwnAdAndShowsItAtOnce) {
    AutoInterstitialNetwork& net = ads->autoInterstitial();
    // This network answers through the returned handle, not a callback, so a refused show still
    // gives the caller a status.
    EXPECT_EQ(net.showAd().status, AutoAdHandle::Status::NotReady) << "nothing before its first load";
    EXPECT_FALSE(ads->cardShowing());
    run(adsim::kLoadSeconds + 0.1);
    const AutoAdHandle shown = net.showAd();
    EXPECT_EQ(shown.status, AutoAdHandle::Status::Shown);
    EXPECT_NE(shown.id, 0u);
    EXPECT_TRUE(ads->cardShowing());
    EXPECT_EQ(textOf("AdNetworkName"), "AutoInterstitialNetwork");

    // A full load time passes under the first card, so the next ad is filled and the answer has to
    // be Busy, not NotReady.
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_EQ(net.showAd().status, AutoAdHandle::Status::Busy) << "its next ad waits for the screen";
    closeCard();
    step();
    const AutoAdHandle next = net.showAd();
    EXPECT_EQ(next.status, AutoAdHandle::Status::Shown);
    EXPECT_NE(next.id, shown.id);
}

TEST_F(AutoAndCachedTest, AutoNetworkFillsOnlyOnlineAndRetries) {
    setOnline(false);
    run(adsim::kLoadSeconds + adsim::kRetrySeconds * 2);
    EXPECT_EQ(ads->autoInterstitial().showAd().status, AutoAdHandle::Status::NotReady);
    setOnline(true);
    // One retry period is waited with no load time added, so the ad must be there by the first
    // retry after the connection returns.
    run(adsim::kRetrySeconds + 0.1);
    EXPECT_EQ(ads->autoInterstitial().showAd().status, AutoAdHandle::Status::Shown);
}

TEST_F(AutoAndCachedTest, CachedNetworkShowsWhatItCachedOnce) {
    CachedInterstitialNetwork& net = ads->cachedInterstitial();
    net.showInterstitial();
    // A show with nothing cached puts up no card and returns nothing to the caller.
    EXPECT_FALSE(ads->cardShowing()) << "nothing cached yet";
    net.cacheInterstitial();
    EXPECT_FALSE(net.hasInterstitial());
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(net.hasInterstitial());
    // The cache call above named no location, so it filled the default one alone.
    EXPECT_FALSE(net.hasInterstitial("Level Complete")) << "locations are separate";
    net.showInterstitial();
    EXPECT_TRUE(ads->cardShowing());
    EXPECT_EQ(textOf("AdNetworkName"), "CachedInterstitialNetwork");
    EXPECT_FALSE(net.hasInterstitial());
}

TEST_F(AutoAndCachedTest, CachedNetworkCachesNothingOfflineOrWithoutFill) {
    CachedInterstitialNetwork& net = ads->cachedInterstitial();
    setOnline(false);
    net.cacheInterstitial();
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_FALSE(net.hasInterstitial());
    setOnline(true);
    // The connection is back by now, which leaves the fill switch as the one thing that can stop
    // this load.
    ads->setFill(false);
    net.cacheInterstitial();
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_FALSE(net.hasInterstitial());
    ads->setFill(true);
    net.cacheInterstitial();
    run(adsim::kLoadSeconds + 0.1);
    ASSERT_TRUE(net.hasInterstitial());
    // No frame runs between the switch and the check, so the cached ad has to go inside setFill.
    ads->setFill(false);
    EXPECT_FALSE(net.hasInterstitial()) << "fill off drops what was cached";
}

}  // namespace
}  // namespace sp::test
