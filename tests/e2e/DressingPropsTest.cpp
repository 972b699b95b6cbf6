// Props in the real binary: a grenade thrown from the compound's start breaks the crate ahead and
// sets off the barrel row beside it, and a blast put down by the drive protocol does the same.
#include <gtest/gtest.h>

#include <string>

#include "support/DriveTalk.h"

namespace sp::test {
namespace {

/// "broken" of the named prop in a props answer: 1, 0, or -1 when it is not listed.
int broken(const std::string& props, const std::string& name) {
    for (const Json& p : parsed(props).value("props", Json::array()))
        if (p.value("name", "") == name) return p.value("broken", false) ? 1 : 0;
    return -1;
}

TEST(DressingProps, AThrownGrenadeBreaksACrateAndSetsOffTheBarrels) {
    TempDir dir;
    DriveProcess game({"--prefs", dir.file("prefs.sqlite"), "--seed", "7"});
    ASSERT_EQ(game.send("net online"), "{\"ok\":true}");
    ASSERT_EQ(game.send("pref set currentLevel 1"), "{\"ok\":true,\"value\":1}");
    ASSERT_EQ(game.send("load 4"), "{\"ok\":true,\"index\":4}");
    game.send("step 30");
    std::string props = game.send("props");
    for (const char* name : {"BreakableCrate1", "ExplosiveBarrel0", "ExplosiveBarrel2", "CourtBarrel0", "BreakableLamp0"})
        EXPECT_EQ(broken(props, name), 0) << name << " stands at the start: " << props;

    // From the start the throw lands by the crate ahead and the end of the barrel row.
    ASSERT_EQ(game.send("key press g"), "{\"ok\":true}");
    game.send("wait 4");
    props = game.send("props");
    EXPECT_EQ(broken(props, "BreakableCrate1"), 1) << props;
    for (const char* name : {"ExplosiveBarrel2", "ExplosiveBarrel1", "ExplosiveBarrel0"})
        EXPECT_EQ(broken(props, name), 1) << name << " went in the chain";
    EXPECT_EQ(broken(props, "CourtBarrel0"), 0) << "the courtyard is out of reach";

    // The drive's blast takes the same path: the courtyard pair goes, the crate 7 m on stays.
    EXPECT_EQ(game.send("blast -6 0.3 7").rfind("{\"ok\":true", 0), 0u);
    game.send("step 5");
    props = game.send("props");
    EXPECT_EQ(broken(props, "CourtBarrel0"), 1) << props;
    EXPECT_EQ(broken(props, "CourtBarrel1"), 1);
    EXPECT_EQ(broken(props, "CourtCrate0"), 0);
    for (const char* bad : {"blast 1 2", "blast 1 2 nan", "blast 1e9 0 0", "blast x 0 0", "props now"})
        EXPECT_EQ(game.send(bad).rfind("{\"ok\":false,\"error\":", 0), 0u) << bad;
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace sp::test
