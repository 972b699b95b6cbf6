// The ads drive commands in-process: the call list, the QA controls, and their errors.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "app/Drive.h"
#include "app/DriveAds.h"

namespace sp::test {
namespace {

// Commands go in as text through handle() and answers are compared as exact JSON. The session
// drives the same engine that holds the ads, so calls made directly show up in its answers and its
// settings show up on the networks.
class DriveAdsTest : public AdFixture {
protected:
    DriveAdsTest() : session(engine, 1.0 / 60.0) { registerAdDriveCommands(session); }
    DriveSession session;
};

TEST_F(DriveAdsTest, ListsTheCallsSinceTheLastAsk) {
    EXPECT_EQ(session.handle("ads"), R"({"ok":true,"calls":[]})");
    ads->video().show("rewardedVideo", {});
    ads->display().createInterstitial("u")->load({});
    // The j delimiter is needed because the text holds a bracket followed by a quote, which would
    // end a plain raw string early.
    EXPECT_EQ(session.handle("ads"),
              R"j({"ok":true,"calls":["VideoAdNetwork.show:rewardedVideo","DisplayAdNetwork.createInterstitial",)j"
              R"j("DisplayAdNetwork.Interstitial.load(nonPersonalized)"]})j");
    // Asking empties the list, so each call is reported in one answer.
    EXPECT_EQ(session.handle("ads"), R"({"ok":true,"calls":[]})");
}

TEST_F(DriveAdsTest, SetsFillAndTheNextResult) {
    EXPECT_EQ(session.handle("ads fill off"), R"({"ok":true})");
    EXPECT_FALSE(ads->fill());
    EXPECT_EQ(session.handle("ads fill on"), R"({"ok":true})");
    EXPECT_TRUE(ads->fill());

    // Fill has to be on again before this, or no video would load.
    readyVideo();
    ResultLog results{&engine, {}};
    // 1 stands for Skipped. The video below plays to its end, which without this would give
    // Finished.
    EXPECT_EQ(session.handle("ads result 1"), R"({"ok":true})");
    ads->video().show("rewardedVideo", results.options());
    run(adsim::kVideoSeconds + 0.5);
    ASSERT_EQ(results.entries.size(), 1u);
    EXPECT_EQ(results.entries[0].result, VideoShowResult::Skipped);
}

TEST_F(DriveAdsTest, ReadsAndSetsTheFrequencyCap) {
    EXPECT_EQ(session.handle("ads cap"), R"({"ok":true,"interval":0,"shown":0,"capped":0,"since":null})");
    EXPECT_EQ(session.handle("ads cap 45"), R"({"ok":true,"interval":45,"shown":0,"capped":0,"since":null})");
    auto first = loadedInterstitial();
    auto second = loadedInterstitial();
    first->show();
    closeCard();
    run(10.0);
    second->show();
    EXPECT_EQ(session.handle("ads cap").rfind(R"({"ok":true,"interval":45,"shown":1,"capped":1,"since":10.)", 0), 0u)
        << session.handle("ads cap");
}

TEST_F(DriveAdsTest, BadArgumentsAreErrors) {
    for (const char* line : {"ads fill", "ads fill maybe", "ads fill on off", "ads result", "ads result 3",
                             "ads result -1", "ads result 1.0", "ads result x", "ads calls", "ads result 1 2",
                             "ads cap -1", "ads cap 86401", "ads cap soon", "ads cap 1 2", "ads cap nan"}) {
        const std::string answer = session.handle(line);
        EXPECT_EQ(answer.rfind(R"({"ok":false,"error":")", 0), 0u) << line << " -> " << answer;
    }
    EXPECT_TRUE(ads->fill());
    EXPECT_EQ(ads->fullscreenMinInterval(), 0.0);
}

// A bare engine, so the commands are registered with no networks behind them and have to answer
// with an error.
TEST(DriveAdsWithoutNetworks, AnswersThatTheyAreNotRunning) {
    Engine engine;
    DriveSession session(engine, 1.0 / 60.0);
    registerAdDriveCommands(session);
    EXPECT_EQ(session.handle("ads"), R"({"ok":false,"error":"the ad networks are not running"})");
}

}  // namespace
}  // namespace sp::test
