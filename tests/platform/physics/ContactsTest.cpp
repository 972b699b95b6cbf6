/*
 * Runs small worlds step by step and compares the trigger and collision events with what the
 * geometry predicts. Bodies are created or moved first, step() then works out the contacts, and
 * the event lists are read before the next step. Trigger pairs are followed through enter, stay
 * and exit, and collisions through enter and exit. The last test checks that a step length which
 * is not a positive number changes nothing but the log.
 */
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

using testutil::addBox;

// The zone is centred on (0, 1, 0) with half size 2, so it spans -2..2 in x and z and -1..3 in y.
// Its user data of 100 differs from the visitor's 7, which lets a test notice swapped sides.
class TriggerStays : public ::testing::Test {
protected:
    PhysicsWorld world;
    BodyId zone = addBox(world, {0, 1, 0}, vec3{2.f}, MotionType::Static, 0, 100, true);
};

TEST_F(TriggerStays, OneStayPerStepWhileOverlapping) {
    const BodyId visitor = addBox(world, {0.5f, 1, 0}, vec3{0.5f}, MotionType::Kinematic, 0, 7);
    int stays = 0, enters = 0;
    for (int i = 0; i < 6; ++i) {
        world.step();
        ASSERT_EQ(world.triggerStays().size(), 1u) << "step " << i;
        const TriggerContact& c = world.triggerStays()[0];
        EXPECT_EQ(c.trigger, zone);
        EXPECT_EQ(c.other, visitor);
        EXPECT_EQ(c.triggerUserData, 100u);
        EXPECT_EQ(c.otherUserData, 7u);
        stays += int(world.triggerStays().size());
        // Summed over the six steps, this must come to 1: the first overlapping step reports an
        // enter as well as a stay, later ones a stay alone.
        enters += int(world.triggerEnters().size());
        EXPECT_TRUE(world.triggerExits().empty());
    }
    EXPECT_EQ(stays, 6);
    EXPECT_EQ(enters, 1);

    // At x = 10 the visitor spans 9.5..10.5, well outside the zone's edge at 2. The exit shows up
    // after the next step and in that step only, which the three further steps confirm.
    world.setPosition(visitor, {10, 1, 0});
    world.step();
    EXPECT_TRUE(world.triggerStays().empty());
    ASSERT_EQ(world.triggerExits().size(), 1u);
    EXPECT_EQ(world.triggerExits()[0].other, visitor);
    for (int i = 0; i < 3; ++i) {
        world.step();
        EXPECT_TRUE(world.triggerStays().empty());
        EXPECT_TRUE(world.triggerExits().empty());
    }
}

TEST_F(TriggerStays, DynamicBodyCountsWhileStaticNeighboursDoNot) {
    BodyDef def;
    def.shape = ShapeDef::sphere(0.3f);
    def.motion = MotionType::Dynamic;
    // Without gravity the ball stays in the middle of the zone for all four steps. It reaches x =
    // 0.3 and the static box begins at 0.5, so the two solid bodies do not touch and a collision
    // could only come from the trigger.
    def.useGravity = false;
    def.position = {0, 1, 0};
    const BodyId ball = world.createBody(def);
    addBox(world, {1, 1, 0}, vec3{0.5f});  // static inside a static trigger: never reported
    for (int i = 0; i < 4; ++i) {
        world.step();
        ASSERT_EQ(world.triggerStays().size(), 1u);
        EXPECT_EQ(world.triggerStays()[0].other, ball);
    }
    EXPECT_TRUE(world.collisionEnters().empty()) << "triggers do not collide";
}

TEST_F(TriggerStays, DestroyedVisitorLeavesQuietly) {
    const BodyId visitor = addBox(world, {0, 1, 0}, vec3{0.5f}, MotionType::Kinematic);
    world.step();
    ASSERT_EQ(world.triggerStays().size(), 1u);
    // Destroying a body ends the overlap without an exit event, so code that pairs enters with
    // exits must handle a destroyed visitor itself.
    world.destroyBody(visitor);
    world.step();
    EXPECT_TRUE(world.triggerStays().empty());
    EXPECT_TRUE(world.triggerExits().empty());
}

// A trigger pair whose sides stand still keeps its last answer; every way it can stop standing
// still must still be seen, also a return to the very same pose.
TEST(StillTriggerPairs, MovesAwayAndBackAreSeen) {
    PhysicsWorld world;
    const BodyId floor = addBox(world, {0, -0.5f, 0}, {20, 0.5f, 20}, MotionType::Static, 0, 1);
    // The pickup's underside is at 0.4 - 0.5 = -0.1 and the floor's top at 0, an overlap of 0.1.
    const BodyId pickup = addBox(world, {0, 0.4f, 0}, vec3{0.5f}, MotionType::Kinematic, 0, 2, true);
    // With a single trigger pair in the world, the sum equals the number of steps in which the
    // pair overlapped. Enter and exit lists are overwritten along the way, so a check on those
    // needs its own step() call.
    auto staysFor = [&](int steps) {
        int n = 0;
        for (int i = 0; i < steps; ++i) {
            world.step();
            n += int(world.triggerStays().size());
        }
        return n;
    };
    const quat still(1, 0, 0, 0);
    EXPECT_EQ(staysFor(10), 10) << "resting on the floor";
    // Lifted clear by a few centimetres: the bounds still overlap, the shapes no longer do.
    world.setKinematicTarget(pickup, {0, 0.53f, 0}, still);
    world.step();
    EXPECT_TRUE(world.triggerStays().empty());
    ASSERT_EQ(world.triggerExits().size(), 1u) << "lifted off";
    EXPECT_EQ(staysFor(3), 0);
    world.setKinematicTarget(pickup, {0, 0.4f, 0}, still);
    world.step();
    ASSERT_EQ(world.triggerEnters().size(), 1u) << "put back exactly where it was";
    EXPECT_EQ(staysFor(10), 10);
    // This time the static side moves: the floor's top falls to -0.13, 0.03 below the pickup's
    // underside at -0.1.
    world.setPosition(floor, {0, -0.63f, 0});
    world.step();
    EXPECT_EQ(world.triggerExits().size(), 1u) << "the floor dropped away";
    EXPECT_EQ(staysFor(3), 0);
    world.setPosition(floor, {0, -0.5f, 0});
    // Five stays in five steps means the first step after the return already counts.
    EXPECT_EQ(staysFor(5), 5) << "and came back";
    world.destroyBody(floor);
    EXPECT_EQ(staysFor(3), 0) << "and was removed";
}

// Dropped from rest, a sphere meets the ground at sqrt(2 g h).
TEST(Collisions, EnterOnceWithTheImpactSpeed) {
    for (float h : {1.f, 5.f}) {
        SCOPED_TRACE(h);
        PhysicsWorld world;
        const BodyId ground = addBox(world, {0, -0.5f, 0}, {20, 0.5f, 20}, MotionType::Static, 0, 1);
        BodyDef def;
        def.shape = ShapeDef::sphere(0.5f);
        def.motion = MotionType::Dynamic;
        // The centre starts one radius above h, so the lowest point falls exactly h. For h = 1 the
        // expected speed is about 4.43 and for h = 5 about 9.90, each within 4 %.
        def.position = {0, h + 0.5f, 0};
        def.linearDamping = 0.f;
        def.userData = 2;
        const BodyId ball = world.createBody(def);

        // Enters are gathered over all 150 steps because each step has its own list; a bounce or a
        // flickering contact would give a second entry or an exit.
        std::vector<CollisionContact> enters;
        for (int i = 0; i < 150; ++i) {
            world.step();
            enters.insert(enters.end(), world.collisionEnters().begin(), world.collisionEnters().end());
            EXPECT_TRUE(world.collisionExits().empty());
        }
        ASSERT_EQ(enters.size(), 1u);
        const CollisionContact& c = enters[0];
        // The order of the two bodies in a contact is left open, so the checks below accept the
        // ball on either side.
        EXPECT_TRUE((c.a == ball && c.b == ground) || (c.a == ground && c.b == ball));
        EXPECT_NEAR(c.relativeSpeed, std::sqrt(2.f * 9.81f * h), 0.04f * std::sqrt(2.f * 9.81f * h));
        EXPECT_NEAR(c.point.y, 0.f, 0.05f);
        const vec3 aToB = world.position(c.a) - world.position(c.b);
        EXPECT_GT(glm::dot(c.normal, aToB), 0.f) << "normal points from b towards a";
        EXPECT_EQ(c.a == ball ? c.userDataA : c.userDataB, 2u);

        world.setPosition(ball, {0, 5, 0});
        world.step();
        ASSERT_EQ(world.collisionExits().size(), 1u);
        EXPECT_TRUE(world.collisionEnters().empty());
    }
}

TEST(Collisions, BadStepIsIgnored) {
    PhysicsWorld world;
    const BodyId ball = testutil::addFloating(world, ShapeDef::sphere(0.5f), {0, 0, 0}, 1.f);
    world.setLinearVelocity(ball, {1, 0, 0});
    // Empties the log, so the count below covers the three bad steps alone.
    takeLogLines();
    world.step(0.f);
    world.step(-1.f);
    world.step(std::nanf(""));
    EXPECT_EQ(testutil::countWarnings(takeLogLines()), 3);
    // The ball has a velocity of 1 along X, so a step of -1 that was carried out would show as a
    // changed position.
    EXPECT_EQ(world.position(ball), vec3(0, 0, 0));
}

}  // namespace
}  // namespace sp
