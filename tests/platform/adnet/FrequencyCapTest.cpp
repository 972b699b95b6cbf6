// The networks' frequency cap: no unrewarded full-screen ad within the publisher's interval of the
// last full-screen ad of any kind, a held-back show answering as no fill with one log line, and
// rewarded videos never held back but starting the interval; all on the networks' own clock.
#include <gtest/gtest.h>

#include "AdFixture.h"

namespace sp::test {
namespace {

enum class Kind { Interstitial, Auto, Cached, Video, Rewarded };
const char* name(Kind k) {
    switch (k) {
        case Kind::Interstitial: return "interstitial";
        case Kind::Auto: return "auto interstitial";
        case Kind::Cached: return "cached interstitial";
        case Kind::Video: return "video";
        case Kind::Rewarded: return "rewarded video";
    }
    return "?";
}
constexpr Kind kKinds[] = {Kind::Interstitial, Kind::Auto, Kind::Cached, Kind::Video, Kind::Rewarded};

class FrequencyCapTest : public AdFixture {
protected:
    FrequencyCapTest() {
        EXPECT_TRUE(ads->setFullscreenMinInterval(60.0));
        ads->video().initialize("game", false, {});
        interstitial = ads->display().createInterstitial("unit");
    }

    /// Gets an ad of the kind ready to go at once (the others fill by themselves).
    void prepare(Kind k) {
        if (k == Kind::Interstitial && !interstitial->isLoaded()) interstitial->load({});
        if (k == Kind::Cached) ads->cachedInterstitial().cacheInterstitial();
        run(adsim::kLoadSeconds + adsim::kInitSeconds + 0.2);
    }
    /// Asks for one ad of the kind, as the facade would; whether a card went up.
    bool show(Kind k) {
        switch (k) {
            case Kind::Interstitial:
                if (interstitial->isLoaded()) interstitial->show();
                break;
            case Kind::Auto: lastAuto = ads->autoInterstitial().showAd(); break;
            case Kind::Cached: ads->cachedInterstitial().showInterstitial(); break;
            case Kind::Video:
                if (ads->video().isReady()) ads->video().show();
                break;
            case Kind::Rewarded: ads->video().show("rewardedVideo", results.options()); break;
        }
        return ads->cardShowing();
    }
    void closeAnyCard() {
        if (ads->cardShowing()) closeCard();
        step(2);
    }

    std::shared_ptr<DisplayInterstitial> interstitial;
    AutoAdHandle lastAuto;
    ResultLog results{&engine, {}};
};

TEST_F(FrequencyCapTest, NoUnrewardedAdWithinAMinuteOfAnyFullScreenAdAndRewardedOnesAlways) {
    for (Kind first : kKinds)
        for (Kind second : kKinds) {
            SCOPED_TRACE(std::string(name(first)) + ", then " + name(second));
            prepare(first);
            ASSERT_TRUE(show(first));
            closeAnyCard();
            prepare(second);
            run(30.0 - ads->secondsSinceFullscreen().value_or(0.0));
            takeLogLines();
            const bool shown = show(second);
            EXPECT_EQ(shown, second == Kind::Rewarded) << "30 s after";
            if (!shown) {
                EXPECT_EQ(logsWith("since the last full-screen ad").size(), 1u) << "one line for the skipped show";
                if (second == Kind::Auto) {
                    EXPECT_EQ(lastAuto.status, AutoAdHandle::Status::NotReady);
                }
                // Nothing was used up: the same ad goes up once the minute is over.
                run(30.5);
                EXPECT_TRUE(show(second)) << "after the minute";
            }
            closeAnyCard();
            run(61.0);  // the next pair starts clear of the cap
        }
    EXPECT_EQ(ads->fullscreenShown(), 50);
    EXPECT_EQ(ads->fullscreenCapped(), 20);
}

TEST_F(FrequencyCapTest, TheMinuteRunsOnTheNetworksClockWhileTheGameIsPausedOrUnderAnAd) {
    prepare(Kind::Interstitial);
    ASSERT_TRUE(show(Kind::Interstitial));
    // Forty seconds with the card up, which holds the app: they count.
    run(40.0);
    EXPECT_TRUE(engine.appPaused());
    closeAnyCard();
    prepare(Kind::Video);
    EXPECT_FALSE(show(Kind::Video));
    // The rest with the game paused: the game's clocks stand still, the networks' does not.
    engine.timeScale().hold("test pause");
    const double gameTime = engine.time().time;
    run(20.0);
    EXPECT_EQ(engine.time().time, gameTime);
    EXPECT_TRUE(show(Kind::Video));
}

TEST_F(FrequencyCapTest, ZeroLetsEveryAdThroughAndBadIntervalsChangeNothing) {
    ASSERT_TRUE(ads->setFullscreenMinInterval(0.0));
    for (Kind k : {Kind::Interstitial, Kind::Video, Kind::Auto, Kind::Cached}) {
        prepare(k);
        EXPECT_TRUE(show(k)) << name(k);
        closeAnyCard();
    }
    EXPECT_EQ(ads->fullscreenCapped(), 0);
    for (double bad : {-1.0, 86401.0, std::nan("")}) EXPECT_FALSE(ads->setFullscreenMinInterval(bad)) << bad;
    EXPECT_EQ(ads->fullscreenMinInterval(), 0.0);
    EXPECT_EQ(logsWith("is not from 0 to").size(), 3u);
}

}  // namespace
}  // namespace sp::test
