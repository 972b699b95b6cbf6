#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

using testutil::addFloating;

constexpr float kDt = PhysicsWorld::kFixedStep;

TEST(Forces, ModesFollowTheirUnits) {
    // Mass 2 kg, vector 4 along X, one step of 0.02 s.
    struct Case {
        ForceMode mode;
        float expectedSpeed;
    };
    // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
    // scaled by the step, the other two are not. That gives 0.04, 0.08, 2 and 4.
    const Case cases[] = {
        {ForceMode::Force, 4.f / 2.f * kDt},
        {ForceMode::Acceleration, 4.f * kDt},
        {ForceMode::Impulse, 4.f / 2.f},
        {ForceMode::VelocityChange, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsWorld world;
        const BodyId id = addFloating(world, ShapeDef::sphere(0.5f), {0, 0, 0}, 2.f);
        world.addForce(id, {4, 0, 0}, c.mode);
        world.step();
        EXPECT_NEAR(world.linearVelocity(id).x, c.expectedSpeed, 1e-4f);
        // A second step without a new push must leave the speed alone; a force that was kept would
        // double it.
        world.step();
        EXPECT_NEAR(world.linearVelocity(id).x, c.expectedSpeed, 1e-4f) << "a force lasts one step";
    }
}

TEST(Forces, TorqueModesUseInertia) {
    // Solid sphere, 2 kg, radius 0.5: I = 2/5 m r^2 = 0.2.
    struct Case {
        ForceMode mode;
        float expectedSpin;
    };
    // The same pattern as for linear modes with inertia in place of mass: 0.1, 0.02, 5 and 1 for a
    // torque of 1 about Y.
    const Case cases[] = {
        {ForceMode::Force, 1.f / 0.2f * kDt},
        {ForceMode::Acceleration, 1.f * kDt},
        {ForceMode::Impulse, 1.f / 0.2f},
        {ForceMode::VelocityChange, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsWorld world;
        const BodyId id = addFloating(world, ShapeDef::sphere(0.5f), {0, 0, 0}, 2.f);
        world.addTorque(id, {0, 1, 0}, c.mode);
        world.step();
        EXPECT_NEAR(world.angularVelocity(id).y, c.expectedSpin, 1e-3f);
    }
}

TEST(Forces, ForceAtPositionAlsoSpins) {
    PhysicsWorld world;
    const BodyId id = addFloating(world, ShapeDef::sphere(0.5f), {0, 0, 0}, 2.f);
    // The body sits at the origin, so the point is also the lever arm. The linear part is the same
    // as for a push through the centre: 1 / 2 kg = 0.5.
    world.addForceAtPosition(id, {0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    world.step();
    EXPECT_NEAR(world.linearVelocity(id).z, 0.5f, 1e-4f);
    // (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), over I = 0.2.
    EXPECT_NEAR(world.angularVelocity(id).y, -2.5f, 1e-3f);
}

TEST(Forces, ExplosionFallsOffLinearlyToTheRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // strength 10 impulse on 1 kg, radius 10
    };
    const Case cases[] = {{0.f, 10.f},  {0.1f, 9.9f},   {2.5f, 7.5f}, {5.f, 5.f},
                          {7.5f, 2.5f}, {9.99f, 0.01f}, {10.f, 0.f},  {15.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PhysicsWorld world;
        const BodyId id = addFloating(world, ShapeDef::sphere(0.25f), {c.distance, 0, 0}, 1.f);
        world.addExplosionForce(id, 10.f, {0, 0, 0}, 10.f, 0.f, ForceMode::Impulse);
        world.step();
        const vec3 v = world.linearVelocity(id);
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f);
        if (c.distance > 0.f && c.expectedSpeed > 0.f) {
            EXPECT_NEAR(v.x, glm::length(v), 1e-4f) << "pushed away";
        }
    }
}

TEST(Forces, UpwardsModifierTiltsWithoutChangingStrength) {
    PhysicsWorld world;
    const BodyId id = addFloating(world, ShapeDef::sphere(0.25f), {5, 0, 0}, 1.f);
    // Strength still uses the true centre: distance 5 of 10 gives 5. Only the direction uses the
    // centre lowered by 5, which splits the speed into about 3.54 along both X and Y.
    world.addExplosionForce(id, 10.f, {0, 0, 0}, 10.f, 5.f, ForceMode::Impulse);
    world.step();
    const vec3 v = world.linearVelocity(id);
    EXPECT_NEAR(glm::length(v), 5.f, 1e-3f);
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "direction from (0, -5, 0) to (5, 0, 0)";
}

TEST(Forces, OnlyDynamicBodiesMoveAndBadInputWarns) {
    PhysicsWorld world;
    const BodyId wall = testutil::addBox(world, {0, 0, 0}, vec3{1.f});
    world.addForce(wall, {100, 0, 0}, ForceMode::VelocityChange);
    world.addExplosionForce(wall, 100.f, {1, 0, 0}, 5.f);
    world.step();
    EXPECT_EQ(world.position(wall), vec3(0, 0, 0));

    const BodyId ball = addFloating(world, ShapeDef::sphere(0.5f), {5, 0, 0}, 1.f);
    // Drops anything logged while the wall was pushed, so only the three bad calls below are
    // counted.
    takeLogLines();
    world.addForce(ball, {std::nanf(""), 0, 0});
    world.addExplosionForce(ball, 10.f, {0, 0, 0}, 0.f);
    world.addExplosionForce(ball, 10.f, {0, 0, 0}, -3.f);
    EXPECT_EQ(testutil::countWarnings(takeLogLines()), 3);
    // Refused input must leave nothing queued. The exact comparison also catches a NaN that got
    // through, since NaN equals nothing.
    world.step();
    EXPECT_EQ(world.linearVelocity(ball), vec3(0, 0, 0));
}

}  // namespace
}  // namespace sp
