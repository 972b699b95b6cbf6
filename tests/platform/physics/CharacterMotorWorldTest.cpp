// The motor on Bullet geometry: steps, walls and ramps made of boxes and meshes.
#include "PhysicsTestUtil.h"
#include "TestGeometry.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/WorldCollisionQuery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

using testutil::addBox;

constexpr float kFrame = 1.f / 60.f;

// Gives each test a floor with its top at y = 0 and a motor that sees the world through a query
// object. Tests may add bodies before or after the motor is made. Walking does not step the
// physics world, so the bodies stay where they were put.
class MotorInWorld : public ::testing::Test {
protected:
    void SetUp() override { addBox(world, {0, -0.5f, 0}, {30, 0.5f, 30}); }

    PhysicsWorld world;
    // Refers to the world, which therefore has to be declared before it.
    WorldCollisionQuery query{world};
    MotorSettings settings;  // radius 0.4, height 1.8, step 0.4, 45 degrees, skin 0.02

    // Starts 8 cm above the resting height and lets 20 frames pass, more than the fall needs. The
    // check does not abort, because the fatal kind cannot be used in a function that returns a
    // value.
    CharacterMotor standingAt(float x, float z = 0.f) {
        CharacterMotor m(query, settings, {x, settings.height * 0.5f + 0.1f, z});
        for (int i = 0; i < 20; ++i) m.walk({0, 0, 0}, kFrame);
        EXPECT_TRUE(m.isGrounded());
        return m;
    }
    static void walk(CharacterMotor& m, const vec3& velocity, float seconds) {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) m.walk(velocity, kFrame);
    }
    void addMeshRamp(float x0, float degrees, float top) {
        testgeo::Soup ramp;
        // The run follows from the height and the angle: a 3 m rise takes 5.2 m at 30 degrees and
        // 1.7 m at 60.
        ramp.addRamp(x0, top / std::tan(degrees * kDeg2Rad), top, -5.f, 5.f);
        BodyDef def;
        def.shape = ShapeDef::mesh(ramp.vertices, ramp.indices);
        ASSERT_TRUE(world.createBody(def).valid());
    }
};

TEST_F(MotorInWorld, WalksOnFlatGround) {
    CharacterMotor m = standingAt(0.f);
    const float y = m.feetPosition().y;
    // Feet rest a skin's width above the floor, not on it.
    EXPECT_NEAR(y, settings.skinWidth, 0.01f);
    walk(m, {0, 0, 4}, 1.f);
    EXPECT_NEAR(m.position().z, 4.f, 0.02f);
    EXPECT_NEAR(m.feetPosition().y, y, 0.005f);
    EXPECT_TRUE(m.isGrounded());
}

// A tessellated floor has internal edges for the capsule to catch on.
TEST(MotorOnMeshFloor, WalksAcrossTriangleEdgesWithoutSnagging) {
    PhysicsWorld world;
    testgeo::Soup floor;
    // Covers x and z from -10 to 10 with 400 separate quads of 1 m.
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 10; ++z)
            floor.addQuad({float(x), 0, float(z)}, {float(x + 1), 0, float(z)}, {float(x + 1), 0, float(z + 1)},
                          {float(x), 0, float(z + 1)}, {0, 1, 0});
    BodyDef def;
    def.shape = ShapeDef::mesh(floor.vertices, floor.indices);
    world.createBody(def);
    WorldCollisionQuery query(world);
    CharacterMotor m(query, {}, {-8.f, 1.0f, -7.f});
    for (int i = 0; i < 20; ++i) m.walk({0, 0, 0}, kFrame);
    const float y = m.position().y;
    // Four seconds on a slanted course: 12 m in x from -8 to 4, and 8 m in z from -7 to 1,
    // crossing many cell borders.
    for (int i = 0; i < 240; ++i) {
        m.walk({3.f, 0, 2.f}, kFrame);
        ASSERT_TRUE(m.isGrounded()) << "frame " << i;
        ASSERT_NEAR(m.position().y, y, 0.01f) << "frame " << i;
        // A side contact on a flat floor would mean that an inner edge was taken for a wall.
        ASSERT_FALSE(m.flags().sides) << "frame " << i;
    }
    EXPECT_NEAR(m.position().x, 4.f, 0.05f);
    EXPECT_NEAR(m.position().z, 1.f, 0.05f);
}

// The step height of 0.4 m lies between the two ledges of 0.3 and 0.6 m.
TEST_F(MotorInWorld, StepHeightDecidesWhatIsClimbed) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        // The fixture's world would keep the first ledge for the second case, so each case gets
        // its own.
        PhysicsWorld local;
        addBox(local, {0, -0.5f, 0}, {30, 0.5f, 30});
        addBox(local, {4, c.height * 0.5f, 0}, {2, c.height * 0.5f, 5});  // ledge from x = 2 to 6
        WorldCollisionQuery q(local);
        CharacterMotor m(q, settings, {0, 1.0f, 0});
        walk(m, {0, 0, 0}, 0.3f);
        walk(m, {3, 0, 0}, 1.5f);
        if (c.climbs) {
            // The walk is 4.5 m long and the ledge starts at x = 2, so a motor that climbs without
            // much delay ends well onto it.
            EXPECT_GT(m.position().x, 3.5f);
            EXPECT_NEAR(m.feetPosition().y, c.height + settings.skinWidth, 0.03f);
            EXPECT_TRUE(m.isGrounded());
        } else {
            // Stopped a radius and a skin short of the ledge, at x = 1.58.
            EXPECT_NEAR(m.position().x, 2.f - settings.radius - settings.skinWidth, 0.02f);
            EXPECT_NEAR(m.feetPosition().y, settings.skinWidth, 0.03f);
            EXPECT_TRUE(m.flags().sides);
        }
    }
}

TEST_F(MotorInWorld, WallBlocksAndSlides) {
    addBox(world, {3, 1.5f, 0}, {0.5f, 1.5f, 10});  // face at x = 2.5
    CharacterMotor m = standingAt(0.f);
    walk(m, {3, 0, 0}, 1.5f);
    EXPECT_NEAR(m.position().x, 2.5f - settings.radius - settings.skinWidth, 0.02f);
    // Walking straight into the wall must not turn into a sideways drift.
    EXPECT_NEAR(m.position().z, 0.f, 1e-3f);
    EXPECT_TRUE(m.flags().sides);

    walk(m, {3, 0, 3}, 1.f);
    EXPECT_NEAR(m.position().x, 2.5f - settings.radius - settings.skinWidth, 0.02f);
    EXPECT_NEAR(m.position().z, 3.f, 0.05f) << "sliding keeps the speed along the wall";
}

TEST_F(MotorInWorld, RefusesASteepMeshRamp) {
    addMeshRamp(2.f, 60.f, 3.f);
    CharacterMotor steep = standingAt(0.f);
    walk(steep, {3, 0, 0}, 2.f);
    // Even the centre stays short of the foot, and the feet must not creep up the slope while
    // pushing for two seconds.
    EXPECT_LT(steep.position().x, 2.f);
    EXPECT_LT(steep.feetPosition().y, 0.1f);
    EXPECT_TRUE(steep.flags().sides);
}

TEST_F(MotorInWorld, ClimbsAGentleMeshRamp) {
    addMeshRamp(2.f, 30.f, 3.f);
    CharacterMotor m = standingAt(0.f);
    walk(m, {3, 0, 0}, 2.f);
    // The walk ends near x = 6, before the ramp's top at 7.2, with the slope still underfoot.
    EXPECT_GT(m.feetPosition().y, 1.5f);
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(MotorInWorld, FallsOffALedgeAndLands) {
    addBox(world, {0, 1.5f, 0}, {2, 1.5f, 2});  // platform top at 3 m
    CharacterMotor m(query, settings, {0, 3.f + settings.height * 0.5f + 0.05f, 0});
    walk(m, {0, 0, 0}, 0.2f);
    ASSERT_TRUE(m.isGrounded());
    bool fell = false;
    // Two seconds at 4 m/s: the edge comes after about half a second and the 3 m fall takes about
    // 0.8 s, which leaves time to land.
    for (int i = 0; i < 120; ++i) {
        m.walk({4, 0, 0}, kFrame);
        // Latched, since the motor is on the ground again when the loop ends. The speed limit
        // keeps a single frame without ground contact at the edge from counting as a fall.
        fell = fell || (!m.isGrounded() && m.verticalSpeed() < -1.f);
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.feetPosition().y, settings.skinWidth, 0.03f);
    EXPECT_GT(m.position().x, 2.f);
}

TEST_F(MotorInWorld, CollidesWithKinematicButNotDynamicOrTriggers) {
    addBox(world, {2, 1, 0}, {0.5f, 1, 3}, MotionType::Kinematic);
    addBox(world, {-2, 0.5f, 0}, vec3{0.5f}, MotionType::Dynamic);
    // The last argument makes it a trigger. It spans x -1 to 1 and z -3 to -1, so the diagonal
    // walk below passes through its corner.
    addBox(world, {0, 1, -2}, vec3{1.f}, MotionType::Static, 0, 0, true);
    CharacterMotor m = standingAt(0.f);
    walk(m, {3, 0, 0}, 1.f);
    EXPECT_NEAR(m.position().x, 1.5f - settings.radius - settings.skinWidth, 0.02f);
    // Back to the middle, so the second walk is measured from x = 0 and not from the kinematic
    // box.
    m.teleport({0, m.position().y, 0});
    walk(m, {-3, 0, -3}, 1.f);
    EXPECT_NEAR(m.position().x, -3.f, 0.05f);
    EXPECT_NEAR(m.position().z, -3.f, 0.05f);
}

TEST_F(MotorInWorld, PushedOutByAKinematicBodyMovedIntoIt) {
    const BodyId door = addBox(world, {3, 1, 0}, {0.5f, 1, 2}, MotionType::Kinematic);
    CharacterMotor m = standingAt(0.f);
    world.setPosition(door, {0.6f, 1, 0});  // now overlaps the capsule by 0.3 m
    // Without any wish to move, a change in x can come only from being pushed out.
    m.walk({0, 0, 0}, kFrame);
    // The door's face is now at x = 0.1, so the centre has to be at -0.3 or further. The skin is
    // left out of the bound: being out of the door is what counts.
    EXPECT_LE(m.position().x, 0.1f - settings.radius + 1e-3f);
}

// A standing motor reuses its last move while nothing near it changes; each way its floor can
// change under it must still be seen.
TEST_F(MotorInWorld, StandingMotorNoticesItsFloorChange) {
    struct Case {
        const char* name;
        MotionType motion;
        void (*change)(PhysicsWorld&, BodyId);
        float feetY;  ///< where the feet end, give or take a few centimetres
    };
    const Case cases[] = {
        {"destroyed", MotionType::Static, [](PhysicsWorld& w, BodyId b) { w.destroyBody(b); }, 0.f},
        {"teleported away", MotionType::Static,
         [](PhysicsWorld& w, BodyId b) {
             w.setPosition(b, {10, 1.5f, 0});
         },
         0.f},
        {"made a trigger", MotionType::Static, [](PhysicsWorld& w, BodyId b) { w.setTrigger(b, true); }, 0.f},
        {"turned dynamic", MotionType::Static, [](PhysicsWorld& w, BodyId b) { w.setMotionType(b, MotionType::Dynamic); },
         0.f},
        {"lowered a little", MotionType::Kinematic,
         [](PhysicsWorld& w, BodyId b) {
             w.setKinematicTarget(b, {0, 1.3f, 0}, quat(1, 0, 0, 0));
             w.step();
         },
         2.8f},
        {"raised a little", MotionType::Kinematic,
         [](PhysicsWorld& w, BodyId b) {
             w.setPosition(b, {0, 1.7f, 0});
         },
         3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        addBox(w, {0, -0.5f, 0}, {30, 0.5f, 30});
        const BodyId platform = addBox(w, {0, 1.5f, 0}, {2, 1.5f, 2}, c.motion);  // top at 3 m
        WorldCollisionQuery q(w);
        CharacterMotor m(q, settings, {0, 3.f + settings.height * 0.5f + 0.05f, 0});
        walk(m, {0, 0, 0}, 0.5f);
        ASSERT_TRUE(m.isGrounded());
        ASSERT_NEAR(m.feetPosition().y, 3.f + settings.skinWidth, 0.01f);
        c.change(w, platform);
        walk(m, {0, 0, 0}, 2.f);
        EXPECT_TRUE(m.isGrounded());
        EXPECT_NEAR(m.feetPosition().y, c.feetY + settings.skinWidth, 0.03f);
    }
}

// Reusing a move must give exactly what working it out again gives.
TEST_F(MotorInWorld, StandingMotorEndsWhereAFreshMoveEnds) {
    addBox(world, {3, 1, 0}, {0.5f, 1, 2}, MotionType::Kinematic);
    CharacterMotor m = standingAt(2.f - settings.radius - settings.skinWidth);
    // Saved before the walk so that both moves start from the same point.
    const vec3 before = m.position();
    m.walk({0, 0, 0}, kFrame);
    // One frame of gravity from rest: the speed gained is 9.81 * kFrame, and moving at it for a
    // frame gives another factor of kFrame, about 2.7 mm down.
    const MoveResult fresh = moveCapsule(query, m.settings(), before, {0, -9.81f * kFrame * kFrame, 0}, true);
    // Exact on purpose: a small difference in each reused frame could add up to a visible drift.
    EXPECT_EQ(m.position(), fresh.position);
    EXPECT_EQ(m.isGrounded(), fresh.flags.grounded);
    EXPECT_EQ(m.flags().sides, fresh.flags.sides);
}

}  // namespace
}  // namespace sp
