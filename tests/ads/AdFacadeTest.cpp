// The ad facade over the simulated networks: one facade for the whole run, interstitials that load
// or show, video routines that poll on their caller, and the player's consent in every request.
#include <gtest/gtest.h>

#include "AdFacadeFixture.h"

namespace sp::test {
namespace {

using Calls = std::vector<std::string>;

// Drives one facade against simulated networks that record each request as a line of text, and
// checks those lines. Reading the record also empties it, and callsStarting drops the lines that
// do not match its prefix, so a check sees only what happened since the last read. Direct calls
// are recorded at once, while the two video routines advance only as frames are stepped, on the
// host component that started them. Loads and videos take simulated time, which the tests run
// through with a small margin.
TEST_F(AdFacadeFixture, LaterFacadesDestroyThemselvesAndTheFirstOutlivesSceneLoads) {
    EXPECT_EQ(adstest::Instance(), facade);
    Ref<SceneObject> first = &facade->object();

    SceneObject& dup = engine.createObject("adstest");
    dup.addComponent<adstest>();
    Ref<SceneObject> duplicate = &dup;
    step();
    EXPECT_FALSE(duplicate) << "a second facade in the same scene removes its own object";
    EXPECT_EQ(adstest::Instance(), facade);

    // A front-end scene that carries its own facade, entered twice.
    engine.registerScene({0, "Front", [](Engine& e) { e.createObject("adstest").addComponent<adstest>(); }});
    // Each visit creates another facade, which has to give way to the surviving one. The second
    // visit shows that this still works after a first duplicate has come and gone.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(engine.loadSceneNow(0));
        step(2);
        EXPECT_TRUE(first) << "visit " << visit;
        EXPECT_EQ(adstest::Instance(), facade) << "visit " << visit;
        EXPECT_EQ(engine.findObjectsOfType<adstest>().size(), 1u) << "visit " << visit;
    }
}

TEST_F(AdFacadeFixture, InstanceFindsAFacadeAfterTheClassStateWasReset) {
    // The reset clears the stored instance but leaves the object alive, so Instance has to search
    // for it. Once the object is destroyed as well, the search finds nothing and returns null.
    StaticReset::resetAll();
    EXPECT_EQ(adstest::Instance(), facade) << "falls back to the facade among the loaded objects";
    engine.destroy(facade->object());
    step();
    EXPECT_EQ(adstest::Instance(), nullptr);
}

TEST_F(AdFacadeFixture, DisplayInterstitialEitherLoadsOrShowsNeverBoth) {
    facade->ShowDisplayInterstitial();
    EXPECT_EQ(callsStarting("DisplayAdNetwork"),
              (Calls{"DisplayAdNetwork.createInterstitial", "DisplayAdNetwork.Interstitial.load(nonPersonalized)"}))
        << "with no interstitial yet, the call only prepares one";

    facade->ShowDisplayInterstitial();  // the first load has not come back
    // An interstitial that is still loading does not count as available, so the second call
    // creates another one and shows nothing.
    Calls stillLoading = callsStarting("DisplayAdNetwork");
    EXPECT_EQ(countOf(stillLoading, "DisplayAdNetwork.createInterstitial"), 1);
    EXPECT_EQ(countOf(stillLoading, "DisplayAdNetwork.Interstitial.show"), 0);
    EXPECT_FALSE(ads->cardShowing());

    run(adsim::kLoadSeconds + 0.2);
    // Empties the record, so the exact list below holds only what the next call does.
    ads->calls().take();
    facade->ShowDisplayInterstitial();
    EXPECT_EQ(callsStarting("DisplayAdNetwork"),
              (Calls{"DisplayAdNetwork.Interstitial.isLoaded", "DisplayAdNetwork.Interstitial.show"}));
    step();
    EXPECT_TRUE(ads->cardShowing());

    facade->ShowDisplayInterstitial();
    Calls afterShow = callsStarting("DisplayAdNetwork");
    EXPECT_EQ(countOf(afterShow, "DisplayAdNetwork.Interstitial.show"), 0);
    EXPECT_EQ(countOf(afterShow, "DisplayAdNetwork.createInterstitial"), 1) << "a shown ad is spent: load again";
}

TEST_F(AdFacadeFixture, VideoAdPollsEveryFrameWhilePausedAndShowsOnce) {
    // With game time stopped, a routine that waited in game seconds would never go on. This one
    // has to wait by frames.
    engine.time().timeScale = 0.f;
    const RoutineId id = host->startRoutine(facade->ShowVideoAd());
    step(10);
    Calls waiting = callsStarting("VideoAdNetwork");
    EXPECT_EQ(countOf(waiting, "VideoAdNetwork.show"), 0);
    EXPECT_GE(countOf(waiting, "VideoAdNetwork.isReady"), 9) << "one poll a frame, game time stopped or not";

    facade->InitializeVideoAds(false);
    // Initialising and loading go on although timeScale is still 0, so the waiting routine finds a
    // ready video within this run.
    run(adsim::kInitSeconds + adsim::kLoadSeconds + 0.3);
    EXPECT_EQ(countOf(callsStarting("VideoAdNetwork"), "VideoAdNetwork.show"), 1);
    ASSERT_TRUE(ads->cardShowing());
    run(adsim::kVideoSeconds + 0.2);  // the game holds under the video until it ends
    EXPECT_FALSE(ads->cardShowing());
    // The routine gets one more frame after the card closes, in which it can finish.
    step();
    EXPECT_FALSE(engine.routineRunning(id));
    step(30);
    EXPECT_EQ(countOf(callsStarting("VideoAdNetwork"), "VideoAdNetwork.show"), 0) << "one ad per start";
}

TEST_F(AdFacadeFixture, RewardedAdWaitsForInitialisationThenShowsOnce) {
    std::vector<int> results;
    host->startRoutine(facade->ShowRewardedAd([&results](int r) { results.push_back(r); }));
    step(5);
    Calls before = callsStarting("VideoAdNetwork");
    // The routine runs up to its first wait as soon as it is started, which makes one check before
    // any frame. The five steps add one each, six in all.
    EXPECT_EQ(countOf(before, "VideoAdNetwork.isInitialized"), 1 + 5) << "once at the start, then once a frame";
    EXPECT_EQ(countOf(before, "VideoAdNetwork.show:rewardedVideo"), 0);

    facade->InitializeVideoAds(false);
    // The run covers initialisation but not the load time, so the network is up with no video
    // ready when the routine asks for its show.
    run(adsim::kInitSeconds + 0.2);
    step(10);
    EXPECT_EQ(countOf(callsStarting("VideoAdNetwork"), "VideoAdNetwork.show:rewardedVideo"), 1)
        << "shows as soon as the network is up, ready video or not";
    EXPECT_EQ(results, std::vector<int>{0}) << "nothing was ready yet: the network reports a failure";
}

TEST_F(AdFacadeFixture, RewardedAdReportsTheNetworksResultOnce) {
    for (int expected : {0, 1, 2}) {
        SCOPED_TRACE(expected);
        readyVideo();
        ASSERT_TRUE(ads->setNextVideoResult(expected));
        std::vector<int> results;
        engine.time().timeScale = 0.f;  // the mission pauses before it asks
        host->startRoutine(facade->ShowRewardedAd([&results](int r) { results.push_back(r); }));
        // The callback writes to a vector that ends with this round, so the run has to outlast the
        // video and its report.
        run(adsim::kVideoSeconds + 0.5);
        EXPECT_EQ(results, std::vector<int>{expected});
        EXPECT_FALSE(ads->cardShowing());
        engine.time().timeScale = 1.f;
    }
}

TEST_F(AdFacadeFixture, RoutinesStopWithTheComponentRunningThem) {
    bool called = false;
    host->startRoutine(facade->ShowRewardedAd([&called](int) { called = true; }));
    host->startRoutine(facade->ShowVideoAd());
    // Two frames leave both routines waiting on a network that is not up yet, so destroying the
    // host stops them in the middle of their polling.
    step(2);
    engine.destroy(host->object());
    step();
    ads->calls().take();

    facade->InitializeVideoAds(false);
    run(adsim::kInitSeconds + adsim::kLoadSeconds + adsim::kVideoSeconds);
    // The list is kept because reading it empties the record: a second callsStarting would find
    // nothing, and the later counts would be zero whatever had happened.
    const Calls calls = callsStarting("VideoAdNetwork");
    EXPECT_EQ(countOf(calls, "VideoAdNetwork.show"), 0);
    EXPECT_EQ(countOf(calls, "VideoAdNetwork.show:rewardedVideo"), 0);
    EXPECT_EQ(countOf(calls, "VideoAdNetwork.isReady"), 0);
    EXPECT_FALSE(called);
}

TEST_F(AdFacadeFixture, ConsentDecidesPersonalisationAtEveryInitialiseAndRequest) {
    struct Case {
        const char* what;
        bool setKeys;
        int toggle;
        int userBased;
        const char* suffix;
    };
    // Only a toggle of 1 together with a user choice of 1 gives personalised ads. A leftover 1 in
    // UserBasedADS does not count while the toggle is 0.
    const Case cases[] = {
        {"never asked", false, 0, 0, "(nonPersonalized)"},
        {"unanswered, stale yes", true, 0, 1, "(nonPersonalized)"},
        {"answered no", true, 1, 0, "(nonPersonalized)"},
        {"answered yes", true, 1, 1, "(personalized)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case relies on keys that were never written. Preferences carry over from one
        // case to the next, so it has to stay first.
        if (c.setKeys) setConsent(c.toggle, c.userBased);
        // The main menu's order.
        facade->InitializeDisplayAds();
        facade->LoadDisplayInterstitial();
        facade->InitializeVideoAds(false);
        const std::string s = c.suffix;
        EXPECT_EQ(ads->calls().take(),
                  (Calls{"DisplayAdNetwork.initialize" + s, "DisplayAdNetwork.createInterstitial",
                         "DisplayAdNetwork.Interstitial.load" + s, "VideoAdNetwork.initialize" + s}));
    }
}

TEST_F(AdFacadeFixture, AnAnswerGivenDuringTheRunReachesTheNextRequest) {
    facade->LoadDisplayInterstitial();
    setConsent(1, 1);
    facade->LoadDisplayInterstitial();
    setConsent(1, 0);
    facade->ShowDisplayInterstitial();
    EXPECT_EQ(callsStarting("DisplayAdNetwork.Interstitial.load"),
              (Calls{"DisplayAdNetwork.Interstitial.load(nonPersonalized)",
                     "DisplayAdNetwork.Interstitial.load(personalized)",
                     "DisplayAdNetwork.Interstitial.load(nonPersonalized)"}));
}

TEST_F(AdFacadeFixture, OtherNetworksAndTheBannerHooks) {
    facade->ShowDisplayBanner();
    facade->HideDisplayBanner();
    EXPECT_TRUE(ads->calls().take().empty()) << "the banner hooks reach no network";

    facade->PrepareCachedInterstitial();
    facade->ShowAutoInterstitial();
    facade->ShowCachedInterstitial();
    EXPECT_EQ(ads->calls().take(), (Calls{"CachedInterstitialNetwork.cacheInterstitial", "AutoInterstitialNetwork.showAd",
                                          "CachedInterstitialNetwork.showInterstitial"}));
}

// Leaves the ad networks out, so the facade has nothing to pass its calls to.
class BareFacade : public EngineFixture {};

TEST_F(BareFacade, WithoutAdNetworksEveryCallLogsOnceAndDoesNothing) {
    adstest& f = engine.createObject("adstest").addComponent<adstest>();
    RoutineHost& h = engine.createObject("Host").addComponent<RoutineHost>();
    for (int round = 0; round < 2; ++round) {
        f.InitializeDisplayAds();
        f.InitializeVideoAds(true);
        f.LoadDisplayInterstitial();
        f.ShowDisplayInterstitial();
        f.ShowAutoInterstitial();
        f.PrepareCachedInterstitial();
        f.ShowCachedInterstitial();
        const RoutineId video = h.startRoutine(f.ShowVideoAd());
        const RoutineId rewarded = h.startRoutine(f.ShowRewardedAd([](int) { FAIL() << "no network, no result"; }));
        // Both routines have to end by themselves here; if they kept polling for a network that
        // never comes, they would still be running after three frames.
        step(3);
        EXPECT_FALSE(engine.routineRunning(video));
        EXPECT_FALSE(engine.routineRunning(rewarded));
        // Seven direct calls and two routines give nine lines in the first round. The second round
        // adds none, because each entry point reports the missing networks only the first time.
        EXPECT_EQ(logsWith("the ad networks are not running").size(), round == 0 ? 9u : 0u) << "round " << round;
    }
}

}  // namespace
}  // namespace sp::test
