// The video network: initialisation and readiness, rewarded results on the main loop, the card's
// countdown, and what a backend that answers badly still cannot do to the game.
#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "AdFixture.h"

namespace sp::test {
namespace {

// A placement other than the default. A show on it counts as rewarded, which decides the card's
// wording and whether a set result is used.
constexpr const char* kRewarded = "rewardedVideo";

class VideoTest : public AdFixture {
protected:
    // The log reads the frame count through this pointer when a result arrives, so it has to be
    // set before any show.
    VideoTest() { results.engine = &engine; }
    ResultLog results;
};

TEST_F(VideoTest, InitialisesAMomentAfterTheCallThenAVideoBecomesReady) {
    VideoAdNetwork& v = ads->video();
    EXPECT_FALSE(v.isInitialized());
    v.initialize("game", false, {});
    EXPECT_FALSE(v.isInitialized()) << "returns at once";
    run(adsim::kInitSeconds + 0.05);
    // Initialised and ready are two stages: the first load time starts to count once
    // initialisation is over.
    EXPECT_TRUE(v.isInitialized());
    EXPECT_FALSE(v.isReady());
    run(adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(v.isReady());
    EXPECT_TRUE(v.isReady(kRewarded)) << "one video serves every placement";
    // No frame runs before the next check, so readiness has to look at the connection when asked,
    // even with a video loaded.
    setOnline(false);
    EXPECT_FALSE(v.isReady()) << "cannot show at once without a connection";
}

TEST_F(VideoTest, NothingBecomesReadyWhileOfflineAndItComesOnceBackOnline) {
    setOnline(false);
    ads->video().initialize("game", false, {});
    // Initialising gets through without a connection. Loading is what waits for one.
    run(10.0);
    EXPECT_TRUE(ads->video().isInitialized());
    EXPECT_FALSE(ads->video().isReady());
    setOnline(true);
    // Allows for the longest wait: the connection returns just after a failed try, so a whole
    // retry period passes before the load starts.
    run(adsim::kRetrySeconds + adsim::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads->video().isReady());
}

// The parameter is a plain int because setNextVideoResult takes one and checks its range.
class RewardedResult : public VideoTest, public ::testing::WithParamInterface<int> {};

TEST_P(RewardedResult, ArrivesOnceOnALaterFrameWithTheSetResult) {
    readyVideo();
    ASSERT_TRUE(ads->setNextVideoResult(GetParam()));
    const uint64_t showFrame = engine.time().frameCount;
    ads->video().show(kRewarded, results.options());
    // A caller may finish its own work after show() returns before its callback can run.
    EXPECT_TRUE(results.entries.empty()) << "never inside the show call";
    run(adsim::kVideoSeconds + 1.0);
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(static_cast<int>(results.entries[0].result), GetParam());
    EXPECT_GT(results.entries[0].frame, showFrame);
    EXPECT_FALSE(ads->cardShowing());

    // The set result was for that one show.
    run(adsim::kLoadSeconds + 0.2);
    // The first show used the video up, so another has to load before the second.
    ASSERT_TRUE(ads->video().isReady());
    ads->video().show(kRewarded, results.options());
    run(adsim::kVideoSeconds + 1.0);
    ASSERT_EQ(results.entries.size(), 2u);
    // With no result set, a video that plays to its end reports Finished.
    EXPECT_EQ(results.entries[1].result, VideoShowResult::Finished);
}
// 0 is Failed, 1 Skipped and 2 Finished.
INSTANTIATE_TEST_SUITE_P(Video, RewardedResult, ::testing::Values(0, 1, 2));

TEST_F(VideoTest, RejectsResultsOutsideTheThree) {
    // 3 and -1 are the nearest values outside the range, one on each side.
    EXPECT_FALSE(ads->setNextVideoResult(3));
    EXPECT_FALSE(ads->setNextVideoResult(-1));
    EXPECT_EQ(logsWith("is not 0 (failed)").size(), 2u);
}

TEST_F(VideoTest, PlaysAsACardThatCountsDownOnRealTimeAndClosesByItself) {
    readyVideo();
    engine.time().timeScale = 0.f;  // the game pauses before it asks for the reward
    ads->video().show(kRewarded, results.options());
    step();
    EXPECT_TRUE(ads->cardShowing());
    EXPECT_FALSE(ads->video().isReady()) << "the video is in use";
    EXPECT_EQ(textOf("AdKind"), "Rewarded video");
    // A part of a second left counts as a whole one. The five-second video still reads 5 one frame
    // in, and 2.5 s later, with a little under 2.5 s to go, it reads 3.
    EXPECT_EQ(textOf("AdCountdown"), "Reward in 5 s");
    run(2.5);
    EXPECT_EQ(textOf("AdCountdown"), "Reward in 3 s");
    // Together with the waits above this passes the video's end by just over 0.1 s, with no click
    // to close the card.
    run(adsim::kVideoSeconds - 2.5 + 0.1);
    EXPECT_FALSE(ads->cardShowing());
    step();
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Finished);
}

TEST_F(VideoTest, ClosingBeforeTheEndIsSkipped) {
    readyVideo();
    // Sets Finished, so the Skipped below can come only from the early close, which overrides the
    // set result.
    ads->setNextVideoResult(2);
    ads->video().show(kRewarded, results.options());
    run(1.0);
    closeCard();
    EXPECT_FALSE(ads->cardShowing());
    step();
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Skipped);
    // Waits out a whole video length, in which a timer left running would have reported a second
    // time.
    run(adsim::kVideoSeconds);
    EXPECT_EQ(results.entries.size(), 1u) << "the card's own end does not report again";
}

TEST_F(VideoTest, ACardRemovedByAClearCountsAsSkipped) {
    readyVideo();
    ads->video().show(kRewarded, results.options());
    step();
    // Clearing the engine takes the card away without a click or a countdown end. The show still
    // owes its one answer, or the game would wait for it for good.
    engine.clear();
    step(2);
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Skipped);
    EXPECT_FALSE(ads->cardShowing());
}

struct FailCase {
    const char* name;
    bool initialise;
    double wait;  // seconds after initialising
    bool offline;
    bool fillOff;
    bool cardUp;  // an interstitial covers the screen
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ShowFails : public VideoTest, public ::testing::WithParamInterface<FailCase> {};

// A show that cannot start still has to answer, with Failed, and must not do so from inside the
// call.
TEST_P(ShowFails, WithFailedOnALaterFrameAndNoCard) {
    const FailCase& c = GetParam();
    if (c.fillOff) ads->setFill(false);
    // Comes before the video network is initialised and needs fill on, so no row may set both
    // fillOff and cardUp.
    if (c.cardUp) loadedInterstitial()->show();
    if (c.initialise) ads->video().initialize("game", false, {});
    run(c.wait);
    // The connection goes only after the wait, so a video had time to load and its loss alone is
    // what stops the show.
    if (c.offline) setOnline(false);
    // In the cardUp row the interstitial is showing already, so the later check compares with this
    // and not with false.
    const bool cardBefore = ads->cardShowing();
    EXPECT_FALSE(ads->video().isReady());
    // Finished is set so that a failed show which wrongly used it would stand out.
    ads->setNextVideoResult(2);
    ads->video().show(kRewarded, results.options());
    EXPECT_TRUE(results.entries.empty());
    const uint64_t showFrame = engine.time().frameCount;
    step(2);
    EXPECT_EQ(ads->cardShowing(), cardBefore) << "no card of its own";
    // While an ad holds the game, the game hears the result on the frame the ad goes.
    if (c.cardUp) {
        EXPECT_TRUE(results.entries.empty()) << "nothing reaches the game under the card";
        closeCard();
    }
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Failed);
    // Without a card the result comes on the very next frame, though two were stepped. Under a
    // card it comes on the frame of the release that closes it, the last one run, so the current
    // count is the one to match.
    EXPECT_EQ(results.entries[0].frame, c.cardUp ? engine.time().frameCount : showFrame + 1);
}

const double kAllReady = adsim::kInitSeconds + adsim::kLoadSeconds + 0.2;
// After the name come initialise, wait, offline, fillOff and cardUp. Each row breaks one condition
// of a show that would work: NotInitialised waits the full time too, so the absent call is what
// fails it.
const FailCase kFails[] = {
    {"NotInitialised", false, kAllReady, false, false, false},
    {"InitialisingStill", true, adsim::kInitSeconds / 2, false, false, false},
    {"InitialisedButNotReady", true, adsim::kInitSeconds + 0.1, false, false, false},
    {"Offline", true, kAllReady, true, false, false},
    {"FillOff", true, kAllReady, false, true, false},
    {"AnotherAdOnTheScreen", true, kAllReady, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Video, ShowFails, ::testing::ValuesIn(kFails),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, APlainVideoLeavesTheSetResultForTheRewardedOne) {
    readyVideo();
    // Skipped is set because it differs from what a full play gives, so the last check can tell
    // whether it was kept.
    ads->setNextVideoResult(1);
    ads->video().show();  // the default placement, no callback
    EXPECT_EQ(textOf("AdKind"), "Video");
    // Covers the plain video's length and the load of the next one.
    run(adsim::kVideoSeconds + adsim::kLoadSeconds + 0.3);
    ASSERT_TRUE(ads->video().isReady());
    ads->video().show(kRewarded, results.options());
    run(adsim::kVideoSeconds + 0.5);
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Skipped);
}

// A backend standing in for an SDK adapter that answers inside show(), twice, and from a thread.
struct CarelessVideo : VideoAdNetwork {
    void initialize(const std::string&, bool, const RequestOptions&) override {}
    bool isInitialized() const override { return true; }
    bool isReady(const std::string&) const override { return true; }
    void show(const std::string&, const ShowOptions& o) override {
        o.resultCallback(VideoShowResult::Finished);
        o.resultCallback(VideoShowResult::Skipped);
        // Joining at once puts the thread's answer in before show() returns, which fixes the order
        // as Finished, Skipped, Failed.
        std::thread([cb = o.resultCallback] { cb(VideoShowResult::Failed); }).join();
    }
};

// Built on the engine fixture directly because AdFixture would add its own networks with the
// simulated video.
class AdapterTest : public EngineFixture {};

TEST_F(AdapterTest, ItsResultsReachTheGameOnceOnTheMainLoop) {
    AdBackends backends;
    backends.video = std::make_unique<CarelessVideo>();
    AdNetworks& networks = engine.addSystem<AdNetworks>(engine, PublisherSettings{}, std::move(backends));
    std::vector<std::pair<VideoShowResult, std::thread::id>> got;
    ShowOptions o;
    // Notes the thread as well as the result, so a callback run straight from the backend's thread
    // would be caught.
    o.resultCallback = [&got](VideoShowResult r) { got.emplace_back(r, std::this_thread::get_id()); };
    networks.video().show(kRewarded, o);
    // The backend has given all three answers by now, yet none may have reached the game before a
    // frame runs.
    EXPECT_TRUE(got.empty());
    step(3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, VideoShowResult::Finished) << "the first answer counts";
    EXPECT_EQ(got[0].second, std::this_thread::get_id());
    // One line for each of the two answers that came too late.
    EXPECT_EQ(logsWith("only the first result counts").size(), 2u);
}

}  // namespace
}  // namespace sp::test
