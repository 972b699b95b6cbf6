// Enemy health, its reports, the damage-indicator hook, and the AI on a small nav-meshed yard.
#include <gtest/gtest.h>

#include <algorithm>

#include "KitEnemyTestSupport.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyTier.h"
#include "platform/kit/KitPatrolRoute.h"

namespace sp::test {
namespace {

class KitEnemyTest : public KitEnemyFixture {};

// One row of the payment table: the number of equal hits that kill, and the coins expected for
// that kill.
struct CoinCase {
    int hits;
    int coins;
};

// Joins the enemy fixture with the test parameter, so one test body runs once per row with a fresh
// engine and call log.
class CoinsByHits : public KitEnemyTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinsByHits, TheKillPaysForTheHitsItTook) {
    const CoinCase c = GetParam();
    addGameManager();
    // Ten points per hit make the last hit the deadly one. For 3 hits the enemy has 30 points, and
    // the loop below leaves it 10.
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 10.f * static_cast<float>(c.hits));
    for (int i = 0; i < c.hits - 1; ++i) zoneOf(enemy, "body").Hit(playerHit(10.f, nullptr));
    EXPECT_TRUE(calls.empty()) << "nothing is paid before the kill";
    zoneOf(enemy, "body").Hit(playerHit(10.f, nullptr));
    // Comparing the whole log also shows that nothing else was called; no spawner was given, so no
    // kill report is expected.
    EXPECT_EQ(calls, CallLog{"ShowCoinsEffect " + std::to_string(c.coins)});
    EXPECT_EQ(enemy.totalhits, c.hits);
}

// The rows sit on both sides of each change: 1 hit pays 9, 2 and 3 pay 6, and 4 pays 3. The row
// with 9 hits shows that the pay does not drop further.
INSTANTIATE_TEST_SUITE_P(Table, CoinsByHits,
                         ::testing::Values(CoinCase{1, 9}, CoinCase{2, 6}, CoinCase{3, 6}, CoinCase{4, 3},
                                           CoinCase{9, 3}));

TEST_F(KitEnemyTest, KillIsReportedOnceWithTheStoredNumberToTheStoredSpawner) {
    addGameManager();
    auto& first = addSpawner("First");
    auto& second = addSpawner("Second");
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 25.f);
    // The spawner's messages, as sent to every component of a new enemy.
    enemy.object().sendMessage("setName", 311);
    enemy.object().sendMessage("Set_enemyRef", Ref<Component>(&second));
    enemy.object().sendMessage("setName", std::string("x"));  // bad argument: logged, number kept
    enemy.object().sendMessage("Set_enemyRef", 5);
    const auto lines = takeLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("setName wants a number") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("Set_enemyRef wants a component") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(enemy.enemyID, 311);
    (void)first;

    for (int i = 0; i < 6; ++i) zoneOf(enemy, "body").Hit(playerHit(10.f, nullptr));
    EXPECT_EQ(calls, (CallLog{"ShowCoinsEffect 6", "Second.killEnemy 311"}));
    EXPECT_EQ(enemy.totalhits, 3) << "hits on the dead are not counted";
    EXPECT_FLOAT_EQ(enemy.hitPoints, -5.f);
    EXPECT_TRUE(enemy.dead());
    EXPECT_FALSE(enemy.targetAlive());
}

TEST_F(KitEnemyTest, AnEnemyWithoutSpawnerOrControllerStillDiesAndIsRemovedLater) {
    KitEnemyHealth& enemy = addEnemy(vec3(0.f), 10.f);
    enemy.removeDelay = 2.f;
    // This reference turns false once the object is destroyed, so it can be tested after the
    // removal.
    Ref<SceneObject> body = &enemy.object();
    step();
    // The head multiplies by 3, so this deals 150 to an enemy with 10 points.
    zoneOf(enemy, "head").Hit(playerHit(50.f, nullptr));
    EXPECT_TRUE(enemy.dead());
    for (Collider* c : body->getComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled()) << "colliders off";
    // The ray runs at 0.9 m from z = -5 to z = 5, straight through the place where the body
    // capsule stood.
    EXPECT_FALSE(physics.raycast(vec3(0.f, 0.9f, -5.f), kForward, 10.f)) << "bullets pass the body";
    run(1.0);
    EXPECT_TRUE(body) << "it lies there a while";
    // Up has a y of 1 when standing; below 0.2 means a tilt of more than 78 degrees.
    EXPECT_LT(body->transform().up().y, 0.2f) << "fallen over without a death clip";
    // That makes 2.2 s since the death, just past the delay of 2 s.
    run(1.2);
    EXPECT_FALSE(body);
}

TEST_F(KitEnemyTest, DamageIndicatorReceiverIsCreatedOnceAndInvokedOnceWhileSet) {
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, 8.f));
    auto& enemy = engine.createObject("Gunner");
    // The attack is added before the indicator, so its lookup on enabling finds nothing yet.
    auto& gun = enemy.addComponent<KitEnemyAttack>();
    gun.accuracyNear = gun.accuracyFar = 1.f;
    gun.damage = 5.f;
    auto& indicator = enemy.addComponent<IndicatorStandIn>();
    EXPECT_FALSE(gun.damageIndicator) << "taken when the attack is enabled, and it was enabled first";
    const vec3 aim = player.transform().position();
    EXPECT_TRUE(gun.Fire(player.object(), aim));
    EXPECT_EQ(indicator.shown, 0);
    EXPECT_FALSE(indicator.damageReceiver);

    // Switching the attack off and on repeats the lookup, and this time the indicator is there.
    gun.setEnabled(false);
    gun.setEnabled(true);
    ASSERT_EQ(gun.damageIndicator.get(), &indicator);
    // The first of these shots raises the marker and sets its receiver; the other two find it set
    // and leave the marker alone.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(gun.Fire(player.object(), aim));
    EXPECT_EQ(indicator.shown, 1) << "busy while the receiver is set";
    EXPECT_EQ(indicator.lastSender, &enemy.transform());
    ASSERT_TRUE(indicator.damageReceiver);
    // One shot before the indicator was known and three after it, at 5 points each, take 100 down
    // to 80.
    EXPECT_FLOAT_EQ(player.hitPoints, 80.f) << "every shot still hurts";

    indicator.damageReceiver = nullptr;  // the marker has faded
    gun.Fire(player.object(), aim);
    EXPECT_EQ(indicator.shown, 2);

    indicator.damageReceiver = nullptr;
    player.godMode = true;
    // In god mode the shot reports false, and the health stays at the 75 left by the fifth shot.
    EXPECT_FALSE(gun.Fire(player.object(), aim));
    EXPECT_EQ(indicator.shown, 2) << "a shot that hurts nobody raises nothing";
    EXPECT_FLOAT_EQ(player.hitPoints, 75.f);
}

// A yard (40 m unless asked), with a wall across its middle if asked; the nav mesh is built from it.
class KitEnemyYard : public KitEnemyTest {
protected:
    // The ground's top face is at y = 0 and the wall stands on it along z = 0. The mesh is built
    // from these boxes, so they have to exist before the rebuild.
    void buildYard(bool wall, float size = 40.f) {
        box("Ground", vec3(0.f, -0.5f, 0.f), vec3(size, 1.f, size));
        if (wall) box("Wall", vec3(0.f, 1.5f, 0.f), vec3(14.f, 3.f, 0.5f));
        ASSERT_TRUE(nav.rebuild());
    }
    SceneObject& addSoldier(const vec3& feet, int tier = 1) {
        KitEnemyHealth& h = addEnemy(feet, 100.f);
        SceneObject& o = h.object();
        o.addComponent<NavMeshAgent>();
        auto& gun = o.addComponent<KitEnemyAttack>();
        o.addComponent<KitEnemyAI>();
        // The tier is applied once the agent, the attack and the AI are all in place. The accuracy
        // is set after it so that the tier's own values cannot make shots miss at random.
        applyKitEnemyTier(o, kitEnemyTier(tier));
        gun.accuracyNear = gun.accuracyFar = 1.f;
        return o;
    }
    KitPatrolRoute& addRoute(const std::vector<vec3>& points) {
        auto& route = engine.createObject("Route").addComponent<KitPatrolRoute>();
        route.waitTime = 0.2f;
        for (size_t i = 0; i < points.size(); ++i) {
            // The waypoints become children in the order of the points, so a point's index is also
            // its waypoint number.
            auto& w = engine.createObject("Waypoint" + std::to_string(i), &route.transform());
            w.transform().setPosition(points[i]);
        }
        return route;
    }
};

TEST_F(KitEnemyYard, APatrolWalksItsRouteInOrderThenChasesAVisiblePlayer) {
    // The larger yard reaches to z = 40, so the player at z = 36 still stands on it.
    buildYard(false, 80.f);
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, 36.f));  // beyond a medium soldier's sight
    player.godMode = true;
    SceneObject& soldier = addSoldier(vec3(-6.f, 0.f, -4.f));
    auto& ai = *soldier.getComponent<KitEnemyAI>();
    KitPatrolRoute& route = addRoute({{-6.f, 0.f, -4.f}, {6.f, 0.f, -4.f}, {6.f, 0.f, 4.f}, {-6.f, 0.f, 4.f}});
    ai.SetWaypoints(&route);

    std::vector<int> visited;
    // At 60 steps a second this allows one minute for six waypoints.
    for (int i = 0; i < 60 * 60 && visited.size() < 6; ++i) {
        step();
        // A waypoint counts as visited within 0.8 m, and not again until another one has been
        // reached. Waiting there for many frames therefore adds a single entry.
        for (int w = 0; w < route.count(); ++w)
            if (glm::length(soldier.transform().position() - route.point(w)) < 0.8f &&
                (visited.empty() || visited.back() != w))
                visited.push_back(w);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1})) << "loops over its waypoints in order";
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Patrol);
    EXPECT_FALSE(ai.seesPlayer());

    // The player steps out 21 m straight ahead: seen, but beyond shooting range.
    vec3 ahead = soldier.transform().forward();
    // Flattening the direction keeps the player at ground level whatever the soldier's pitch.
    ahead.y = 0.f;
    player.transform().setPosition(soldier.transform().position() + glm::normalize(ahead) * 21.f + vec3(0.f, 0.9f, 0.f));
    step(2);
    EXPECT_TRUE(ai.seesPlayer());
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Chase);
    for (int i = 0; i < 60 * 10 && ai.state() != KitEnemyAI::State::Attack; ++i) step();
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Attack);
    const float gap = glm::length(soldier.transform().position() - player.transform().position());
    EXPECT_LT(gap, ai.attackRange + 0.5f) << "closed in to shooting range";
    // The lower bound catches a soldier that keeps running up to the player instead of stopping to
    // shoot.
    EXPECT_GT(gap, ai.attackRange - 3.f) << "and stopped there";
}

TEST_F(KitEnemyYard, NoticesInItsViewConeByGunfireAndWhenHurtButNotBehindItsBack) {
    buildYard(false);
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, -8.f));  // 8 m straight behind the soldier
    player.godMode = true;
    SceneObject& soldier = addSoldier(vec3(0.f, 0.f, 0.f));
    auto& ai = *soldier.getComponent<KitEnemyAI>();
    step(30);
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Idle);

    // A shot far off is not heard; one close by is, and the soldier turns to it.
    KitNoiseBoard::emit(engine, KitNoise{player.transform().position(), 5.f, true});
    step(2);
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Idle);
    // The player is 8 m away: the earlier noise with a radius of 5 m fell short, while this one of
    // 30 m reaches the soldier.
    KitNoiseBoard::emit(engine, KitNoise{player.transform().position(), 30.f, true});
    step(2);
    EXPECT_NE(ai.state(), KitEnemyAI::State::Idle);
    for (int i = 0; i < 120 && !ai.seesPlayer(); ++i) step();
    EXPECT_TRUE(ai.seesPlayer()) << "came round and found the player";
    // At 8 m the player is already within shooting range, so no chase is needed.
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Attack);

    // Out of sight for long enough, it searches and then goes home.
    player.transform().setPosition(vec3(60.f, 0.9f, 60.f));
    for (int i = 0; i < 60 * 30 && ai.state() != KitEnemyAI::State::Idle; ++i) step();
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Idle);
    run(8.0);
    EXPECT_LT(glm::length(soldier.transform().position()), 1.5f) << "back at its post";

    // A wound from behind alerts too.
    player.transform().setPosition(vec3(0.f, 0.9f, -8.f));
    // The way home may have left the soldier facing anywhere; turning it to +Z puts the player
    // behind its back again.
    soldier.transform().setRotation(lookRotation(kForward));
    step(10);
    EXPECT_FALSE(ai.seesPlayer());
    // The hit names the player as shooter, which gives the soldier someone to turn to, and 5
    // points do not kill it.
    zoneOf(*soldier.getComponent<KitEnemyHealth>(), "body").Hit(playerHit(5.f, &player.transform()));
    for (int i = 0; i < 120 && !ai.seesPlayer(); ++i) step();
    EXPECT_TRUE(ai.seesPlayer());
}

TEST_F(KitEnemyYard, FiresAtAVisiblePlayerAndNotThroughAWall) {
    buildYard(true);
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, -6.f));
    // Both stand on the same side of the wall, 10 m apart, with a clear line between them.
    SceneObject& soldier = addSoldier(vec3(0.f, 0.f, -16.f), 2);
    soldier.transform().setRotation(lookRotation(kForward));
    auto& gun = *soldier.getComponent<KitEnemyAttack>();
    run(3.0);
    EXPECT_GT(gun.shotsHit, 1);
    EXPECT_LT(player.hitPoints, 100.f);
    EXPECT_EQ(player.lastAttacker(), &soldier.transform());

    // Behind the wall: not seen, not shot, and a shot forced through the wall stops in it.
    player.hitPoints = 100.f;
    player.transform().setPosition(vec3(0.f, 0.9f, 4.f));
    // Half a second lets the soldier lose sight of the player before the shots are counted.
    run(0.5);
    const int firedBefore = gun.shotsFired;
    run(4.0);
    EXPECT_EQ(gun.shotsFired, firedBefore) << "no shots at a player it cannot see";
    // Calling the attack directly goes past the AI's own sight check, so here the wall alone has
    // to stop the bullet.
    EXPECT_FALSE(gun.Fire(player.object(), player.transform().position()));
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f);
}

TEST_F(KitEnemyYard, TheDeadStopEverything) {
    buildYard(false);
    KitPlayer& player = addPlayer(vec3(0.f, 0.f, 8.f));
    SceneObject& soldier = addSoldier(vec3(0.f, 0.f, 0.f));
    auto& ai = *soldier.getComponent<KitEnemyAI>();
    auto& gun = *soldier.getComponent<KitEnemyAttack>();
    run(1.0);
    // The soldier must really be shooting at this point, or the unchanged shot count later would
    // prove nothing.
    ASSERT_EQ(ai.state(), KitEnemyAI::State::Attack);
    zoneOf(*soldier.getComponent<KitEnemyHealth>(), "head").Hit(playerHit(500.f, &player.transform()));
    step();
    EXPECT_EQ(ai.state(), KitEnemyAI::State::Dead);
    const int fired = gun.shotsFired;
    const vec3 at = soldier.transform().position();
    run(2.0);
    EXPECT_EQ(gun.shotsFired, fired);
    EXPECT_FALSE(soldier.getComponent<NavMeshAgent>()->enabled());
    EXPECT_LT(glm::length(soldier.transform().position() - at), 0.05f);
}

TEST(KitPatrolRouteTest, LoopAndPingPongOrders) {
    Engine engine;
    auto& route = engine.createObject("Route").addComponent<KitPatrolRoute>();
    for (int i = 0; i < 4; ++i)
        engine.createObject("W" + std::to_string(i), &route.transform()).transform().setPosition(vec3(i, 0, 0));
    // Walks the route and collects the indices. The direction is kept across calls because next()
    // turns it round at the ends of a ping-pong route: from 2 the next point can be 3 or 1.
    auto walk = [&](int from, int steps) {
        std::vector<int> order{from};
        int dir = 1;
        for (int i = 0; i < steps; ++i) order.push_back(route.next(order.back(), dir));
        return order;
    };
    EXPECT_EQ(walk(0, 6), (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
    route.mode = KitPatrolRoute::Mode::PingPong;
    EXPECT_EQ(walk(0, 7), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    // Point 2 is about 1.02 m away and point 3 about 1.28 m.
    EXPECT_EQ(route.nearest(vec3(2.2f, 0, 1)), 2);
    route.waypoints = {&route.transform().child(3)->object().transform(), nullptr};
    EXPECT_EQ(route.count(), 1) << "given waypoints win over children; lost ones are skipped";
    int dir = 1;
    // A route with a single usable point keeps returning that point.
    EXPECT_EQ(route.next(0, dir), 0);
}

}  // namespace
}  // namespace sp::test
