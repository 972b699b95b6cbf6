// The placed facade takes each publisher id into its own field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ads/adstest.h"
#include "content/prefabs/AdFacadePrefab.h"
#include "platform/adnet/AdNetworks.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Follows the publisher ids from a settings file through the ad networks into the facade's fields.
// The networks have to be added before the facade is placed: without them it keeps empty ids and
// logs one line.
class AdFacadePrefab : public EngineFixture {};

TEST_F(AdFacadePrefab, IdsComeFromThePublisherSettings) {
    const std::string path = tempFile("publisher.ini");
    std::ofstream(path) << "displayAppId = app-1\ndisplayInterstitialId = inter-2\n"
                           "displayBannerId = banner-3\nvideoGameId = game-4\n";
    addAdNetworks(engine, path);

    adstest& f = placeAdFacade(engine);
    EXPECT_EQ(f.object().name(), "adstest");
    EXPECT_EQ(f.DisplayAppId, "app-1");
    EXPECT_EQ(f.DisplayInterstitialId, "inter-2");
    EXPECT_EQ(f.DisplayBannerId, "banner-3");
    EXPECT_EQ(f.VideoGameId, "game-4");
    EXPECT_EQ(adstest::Instance(), &f);
}

TEST_F(AdFacadePrefab, WithoutTheNetworksTheIdsStayEmptyAndItSaysSo) {
    adstest& f = placeAdFacade(engine);
    EXPECT_TRUE(f.DisplayAppId.empty() && f.DisplayInterstitialId.empty() && f.DisplayBannerId.empty() &&
                f.VideoGameId.empty());
    EXPECT_EQ(logsWith("ad facade placed without the ad networks").size(), 1u);
}

}  // namespace
}  // namespace sp::test
