// The real binary places the ad facade in its first scene, and the facade stays for the whole run.
#include <gtest/gtest.h>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

TEST(AdFacade, FirstSceneCarriesTheFacadeAndItOutlivesSceneLoads) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite")});
    // The connectivity guard would stop play on a machine without a network.
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    EXPECT_EQ(game.send("scene"), "{\"ok\":true,\"index\":0,\"name\":\"Splash\"}");
    const std::string found = game.send("find adstest");
    EXPECT_NE(found.find("\"active\":true"), std::string::npos) << found;
    EXPECT_NE(found.find("\"adstest\"]"), std::string::npos) << "carries the facade: " << found;
    EXPECT_TRUE(ok(game.send("ads")));

    ASSERT_TRUE(ok(game.send("load 7")));
    game.send("step 2");
    EXPECT_EQ(game.send("active adstest"), "{\"ok\":true,\"active\":true}") << "kept across the load";
    ASSERT_TRUE(ok(game.send("load 0")));
    game.send("step 2");
    EXPECT_EQ(game.send("active adstest"), "{\"ok\":true,\"active\":true}");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
