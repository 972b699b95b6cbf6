// The player's drive commands in-process.
#include <gtest/gtest.h>

#include "app/Drive.h"
#include "app/DriveKit.h"
#include "content/prefabs/PlayerPrefab.h"
#include "platform/kit/KitPlayer.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class DrivePlayerTest : public EngineFixture {
protected:
    DrivePlayerTest() : session(engine, 1.0 / 60.0) {
        engine.addSystem<PhysicsSystem>(engine);
        engine.registerScene({0, "Empty", [](Engine&) {}});
        engine.registerScene({1, "WithPlayer", [](Engine& e) {
                                  e.createObject("Floor").addComponent<BoxCollider>(vec3(20, 1, 20));
                                  placePlayer(e, vec3(1, 0.5f, 2));
                              }});
        registerPlayerDriveCommands(session);
    }
    DriveSession session;
};

TEST_F(DrivePlayerTest, ReportsAndHurtsThePlayer) {
    engine.loadSceneNow(0);
    EXPECT_EQ(session.handle("player"), R"({"ok":false,"error":"no player in this scene"})");
    EXPECT_EQ(session.handle("player damage 5"), R"({"ok":false,"error":"no player in this scene"})");

    engine.loadSceneNow(1);
    const std::string first = session.handle("player");
    EXPECT_EQ(first.rfind(R"({"ok":true,"health":100,"dead":false,"position":[1,)", 0), 0u) << first;

    EXPECT_EQ(session.handle("player god on"), R"({"ok":true})");
    KitPlayer* p = engine.findObjectOfType<KitPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->godMode);
    p->ApplyDamage(30.f, nullptr, false);
    EXPECT_FLOAT_EQ(p->hitPoints, 100.f);
    const std::string hurt = session.handle("player damage 30.5");
    EXPECT_EQ(hurt.rfind(R"({"ok":true,"health":69.5,"dead":false,)", 0), 0u) << "damage ignores god mode: " << hurt;
    EXPECT_EQ(session.handle("player god off"), R"({"ok":true})");
    EXPECT_FALSE(p->godMode);
    const std::string dead = session.handle("player damage 100");
    EXPECT_EQ(dead.rfind(R"({"ok":true,"health":0,"dead":true,"position":[)", 0), 0u) << dead;
}

TEST_F(DrivePlayerTest, BadArgumentsGetOneErrorEach) {
    engine.loadSceneNow(1);
    const char* bad[] = {"player damage",     "player damage -1", "player damage nan", "player damage 1e9",
                         "player damage 5 6", "player damage x",  "player god",        "player god maybe",
                         "player god on off", "player heal 5",    "player 1"};
    for (const char* line : bad) {
        const std::string answer = session.handle(line);
        EXPECT_EQ(answer.rfind(R"({"ok":false,"error":")", 0), 0u) << line << " -> " << answer;
    }
    KitPlayer* p = engine.findObjectOfType<KitPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->hitPoints, 100.f);
    EXPECT_FALSE(p->godMode);
}

}  // namespace
}  // namespace sp::test
