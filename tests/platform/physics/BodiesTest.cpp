#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sp {
namespace {

using testutil::addBox;
using testutil::addFloating;
using testutil::countWarnings;

TEST(Bodies, UnusableDefinitionsAreRejectedWithOneWarning) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void(BodyDef&)> spoil;
    };
    const Case cases[] = {
        {"NaN position", [&](BodyDef& d) { d.position.y = nan; }},
        {"NaN rotation", [&](BodyDef& d) { d.rotation.w = nan; }},
        {"zero box",
         [](BodyDef& d) {
             d.shape = ShapeDef::box({1, 0, 1});
         }},
        {"negative sphere radius", [](BodyDef& d) { d.shape = ShapeDef::sphere(-0.5f); }},
        {"capsule without height", [](BodyDef& d) { d.shape = ShapeDef::capsule(0.5f, 0.f); }},
        {"NaN shape centre", [&](BodyDef& d) { d.shape.centre.x = nan; }},
        {"empty mesh", [](BodyDef& d) { d.shape = ShapeDef::mesh({}, {}); }},
        {"mesh index past the end",
         [](BodyDef& d) {
             d.shape = ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
         }},
        {"mesh index count not triangles",
         [](BodyDef& d) {
             d.shape = ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
         }},
        {"mesh of zero-area triangles",
         [](BodyDef& d) {
             d.shape = ShapeDef::mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
         }},
    };
    PhysicsWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDef def;
        c.spoil(def);
        takeLogLines();
        const BodyId id = world.createBody(def);
        EXPECT_FALSE(id.valid());
        EXPECT_EQ(countWarnings(takeLogLines()), 1);
    }
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(Bodies, StaleIdsAreHarmlessAndWarnOnce) {
    PhysicsWorld world;
    // The last argument is the user data. The values 11 and 22 differ so that a read through the
    // wrong handle can be told apart.
    const BodyId first = addBox(world, {0, 0, 0}, vec3{1.f}, MotionType::Dynamic, 0, 11);
    world.destroyBody(first);
    takeLogLines();
    world.destroyBody(first);
    world.setPosition(first, {5, 5, 5});
    world.addForce(first, {1, 0, 0});
    // A stale id reads as zero, not as the 11 the dead body carried.
    EXPECT_EQ(world.userData(first), 0u);
    EXPECT_EQ(countWarnings(takeLogLines()), 1) << "one line per stale id, not per call";

    // The slot is reused; the old id must not reach the new body.
    const BodyId second = addBox(world, {1, 2, 3}, vec3{1.f}, MotionType::Dynamic, 0, 22);
    // Same index but unequal ids: the comparison must take in more than the slot, or an old handle
    // would pass for the new body.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    world.setPosition(first, {9, 9, 9});
    // No step has run since creation, so the position can be compared exactly, and a write that
    // got through the old id would show as 9, 9, 9.
    EXPECT_EQ(world.position(second), vec3(1, 2, 3));
    EXPECT_EQ(world.userData(second), 22u);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_TRUE(world.isValid(second));
    EXPECT_FALSE(world.isValid(BodyId{}));
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST(Bodies, MaterialReadsBackExactly) {
    PhysicsWorld world;
    BodyDef def;
    def.material = {0.37f, 0.21f, 0.66f};
    const BodyId id = world.createBody(def);
    // The three values differ and are compared exactly, which catches swapped fields as well as
    // values that were merged or rounded on the way in.
    EXPECT_EQ(world.material(id).staticFriction, 0.37f);
    EXPECT_EQ(world.material(id).dynamicFriction, 0.21f);
    EXPECT_EQ(world.material(id).bounciness, 0.66f);

    world.setMaterial(id, {0.9f, 0.123456f, 0.f});
    EXPECT_EQ(world.material(id).staticFriction, 0.9f);
    EXPECT_EQ(world.material(id).dynamicFriction, 0.123456f);

    takeLogLines();
    // The first and last values are out of range but the middle one is fine. It must not be
    // applied on its own, so the material changes as a whole or not at all.
    world.setMaterial(id, {-1.f, 0.5f, 2.f});
    EXPECT_EQ(countWarnings(takeLogLines()), 1);
    EXPECT_EQ(world.material(id).dynamicFriction, 0.123456f) << "a rejected material changes nothing";
}

// A box on a 20 degree incline: tan(20) = 0.36, so friction decides whether it slides.
TEST(Bodies, FrictionDecidesWhetherABoxSlides) {
    // Runs a world of its own for each friction value and returns how far the box got in 100
    // steps, which is 2 s.
    auto slideDistance = [](float friction) {
        PhysicsWorld world;
        BodyDef ramp;
        ramp.shape = ShapeDef::box({10, 0.5f, 10});
        ramp.rotation = glm::angleAxis(20.f * kDeg2Rad, vec3{0, 0, 1});
        ramp.material = {friction, friction, 0.f};
        world.createBody(ramp);
        BodyDef box;
        box.shape = ShapeDef::box(vec3{0.25f});
        box.motion = MotionType::Dynamic;
        box.rotation = ramp.rotation;
        // Half the ramp's thickness plus half the box is 0.75, so 0.76 leaves a 1 cm gap. Rotating
        // the offset puts the box along the ramp's tilted normal, flush with the surface.
        box.position = ramp.rotation * vec3{0, 0.76f, 0};
        box.material = {friction, friction, 0.f};
        const BodyId id = world.createBody(box);
        const vec3 start = world.position(id);
        for (int i = 0; i < 100; ++i) world.step();
        return glm::length(world.position(id) - start);
    };
    // The two values lie far on either side of 0.36, so the outcome does not hang on the fine
    // points of how the engine combines the friction of two bodies.
    EXPECT_GT(slideDistance(0.05f), 1.f);
    EXPECT_LT(slideDistance(0.9f), 0.05f);
}

TEST(Bodies, KinematicTargetMovesOnStepWithVelocity) {
    PhysicsWorld world;
    const BodyId id = addBox(world, {0, 0, 0}, vec3{0.5f}, MotionType::Kinematic);
    world.setKinematicTarget(id, {1, 0, 0}, quat(1, 0, 0, 0));
    EXPECT_EQ(world.position(id), vec3(0, 0, 0)) << "the target is reached by the step, not before";
    world.step();
    EXPECT_NEAR(world.position(id).x, 1.f, 1e-5f);
    // One metre within one step of 0.02 s makes 50 m/s.
    EXPECT_NEAR(world.linearVelocity(id).x, 1.f / PhysicsWorld::kFixedStep, 1e-2f);

    // A teleport is not a move: no velocity comes of it.
    world.setPosition(id, {5, 0, 0});
    // Had the 4 m jump been taken for a move, this step would leave a velocity of 200 m/s.
    world.step();
    EXPECT_NEAR(world.position(id).x, 5.f, 1e-5f);
    EXPECT_NEAR(glm::length(world.linearVelocity(id)), 0.f, 1e-3f);
}

TEST(Bodies, KinematicPushesDynamic) {
    PhysicsWorld world;
    const BodyId pusher = addBox(world, {0, 0.5f, 0}, vec3{0.5f}, MotionType::Kinematic);
    BodyDef crate;
    crate.shape = ShapeDef::box(vec3{0.25f});
    crate.motion = MotionType::Dynamic;
    // The faces start 5 cm apart: the pusher's at x = 0.5, the crate's at 0.55.
    crate.position = {0.8f, 0.5f, 0};
    // There is no floor here, so with gravity the crate would drop out of the pusher's way.
    crate.useGravity = false;
    const BodyId box = world.createBody(crate);
    for (int i = 1; i <= 25; ++i) {
        world.setKinematicTarget(pusher, {0.04f * float(i), 0.5f, 0}, quat(1, 0, 0, 0));
        world.step();
    }
    // The pusher moves 4 cm a step and ends at x = 1 with its face at 1.5. A crate pushed clear of
    // it has its centre near 1.75 or beyond, so 1.5 leaves room for some overlap.
    EXPECT_GT(world.position(box).x, 1.5f);
}

TEST(Bodies, FrozenRotationIgnoresTorque) {
    // The free run is the control: it shows that the torque is strong enough to turn the box,
    // without which the frozen run would prove nothing.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsWorld world;
        const BodyId id = addFloating(world, ShapeDef::box(vec3{0.5f}), {0, 0, 0}, 1.f);
        world.setFreezeRotation(id, {frozen, frozen, frozen});
        world.addTorque(id, {0, 0, 5}, ForceMode::Impulse);
        world.step();
        EXPECT_EQ(glm::length(world.angularVelocity(id)) > 1.f, !frozen);
    }
}

TEST(Bodies, FrozenPositionAxisStaysPut) {
    PhysicsWorld world;
    BodyDef def;
    def.shape = ShapeDef::sphere(0.5f);
    def.motion = MotionType::Dynamic;
    def.position = {0, 10, 0};
    def.freezePosition = {false, true, false};
    const BodyId id = world.createBody(def);
    world.addForce(id, {3, 0, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 50; ++i) world.step();
    EXPECT_NEAR(world.position(id).y, 10.f, 1e-4f) << "gravity is an axis like any other";
    // 3 m/s over 50 steps of 0.02 s gives 3 m along the free axis. In the same time an unfrozen
    // body would have fallen about 5 m.
    EXPECT_NEAR(world.position(id).x, 3.f, 0.1f);
}

TEST(Bodies, DampingScalesVelocityPerStep) {
    PhysicsWorld world;
    const BodyId id = addFloating(world, ShapeDef::sphere(0.5f), {0, 0, 0}, 1.f);
    world.setDamping(id, 5.f, 0.f);
    world.setLinearVelocity(id, {10, 0, 0});
    world.step();
    // The velocity is divided by 1 + dt * damping, so 10 becomes 10 / 1.1 = 9.09. Multiplying by 1
    // - dt * damping would give 9 and fail the tolerance.
    EXPECT_NEAR(world.linearVelocity(id).x, 10.f / (1.f + 0.02f * 5.f), 1e-3f);
}

TEST(Bodies, LayersThatDoNotCollidePassThrough) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "colliding layers" : "separated layers");
        PhysicsWorld world;
        world.setLayersCollide(3, 4, collide);
        addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10}, MotionType::Static, 3);
        const BodyId ball = addBox(world, {0, 1, 0}, vec3{0.25f}, MotionType::Dynamic, 4);
        for (int i = 0; i < 50; ++i) world.step();
        // The box starts above a floor whose top is at y = 0. One second of free fall takes it
        // about 5 m down, so the sign of its height tells the two outcomes apart.
        EXPECT_EQ(world.position(ball).y > 0.f, collide);
        // Set as 3, 4 and asked as 4, 3: the order of the pair must not matter.
        EXPECT_EQ(world.layersCollide(4, 3), collide);
    }
}

TEST(Bodies, SetMotionTypeSwitchesSimulation) {
    PhysicsWorld world;
    const BodyId id = addBox(world, {0, 5, 0}, vec3{0.5f}, MotionType::Kinematic);
    for (int i = 0; i < 10; ++i) world.step();
    // A kinematic body without a target ignores gravity, so its height stays exactly as set.
    EXPECT_EQ(world.position(id).y, 5.f);
    world.setMotionType(id, MotionType::Dynamic);
    EXPECT_EQ(world.mass(id), 1.f);
    for (int i = 0; i < 10; ++i) world.step();
    // Ten steps of gravity add up to 9.81 * 0.02^2 * 55 = 0.22 m, about twice the drop asked for.
    EXPECT_LT(world.position(id).y, 4.9f);
}

}  // namespace
}  // namespace sp
