/*
 * Fires rays and sphere casts at shapes of known size and checks which body is hit, how far away
 * and with what normal. The layer tests share one row of four boxes and vary the mask and the
 * trigger flag. Other tests build their own world to cover meshes, shape dimensions, sphere casts
 * and bad input. Queries run straight after bodies are created or moved, without a step() in
 * between.
 */
#include "PhysicsTestUtil.h"
#include "TestGeometry.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using testutil::addBox;

// Along +X from the origin: a trigger, an "Ignore Raycast" box, a layer-5 box, a layer-0 box.
class RayLayers : public ::testing::Test {
protected:
    // Near faces lie at x = 1.5, 3.5, 5.5 and 7.5. User data runs from 1 to 4 in the same order,
    // so it names the box that was hit and leaves 0 free to mean no hit.
    void SetUp() override {
        takeLogLines();
        trigger = addBox(world, {2, 0, 0}, vec3{0.5f}, MotionType::Static, 0, 1, true);
        ignored = addBox(world, {4, 0, 0}, vec3{0.5f}, MotionType::Static, kLayerIgnoreRaycast, 2);
        layer5 = addBox(world, {6, 0, 0}, vec3{0.5f}, MotionType::Static, 5, 3);
        plain = addBox(world, {8, 0, 0}, vec3{0.5f}, MotionType::Static, 0, 4);
    }
    PhysicsWorld world;
    BodyId trigger, ignored, layer5, plain;
};

struct MaskCase {
    const char* name;
    uint32_t mask;
    bool hitTriggers;
    uint64_t expected;  // user data of the first hit, 0 for none
};

TEST_F(RayLayers, MasksAndTriggersChooseTheFirstHit) {
    // A trigger has to pass both tests, the flag and the mask. With the mask for layer 5 and
    // triggers on, the trigger on layer 0 is still passed over and the box with user data 3 is
    // hit.
    const MaskCase cases[] = {
        {"default mask skips trigger and layer 2", kDefaultRaycastMask, false, 3},
        {"default mask with triggers", kDefaultRaycastMask, true, 1},
        {"all layers reaches layer 2", kAllLayers, false, 2},
        {"layer 0 only", 1u << 0, false, 4},
        {"layer 2 only", 1u << kLayerIgnoreRaycast, false, 2},
        {"layer 5 only, triggers on but on layer 0", 1u << 5, true, 3},
        {"empty mask", 0u, true, 0},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100.f, c.mask, c.hitTriggers);
        if (c.expected == 0) {
            EXPECT_FALSE(hit.has_value());
        } else {
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->userData, c.expected);
        }
    }
}

TEST_F(RayLayers, HitRecordDescribesTheSurface) {
    // The direction has length 2, yet the distance must be 5.5 in world units and not 2.75
    // direction lengths. The small y and z offsets show that the hit point keeps the ray's own
    // position on the face.
    const auto hit = world.raycast({0, 0.2f, 0.1f}, {2, 0, 0}, 100.f);  // direction need not be unit
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, layer5);
    EXPECT_EQ(hit->userData, 3u);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 0.1f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal), 1.f, 1e-4f);

    EXPECT_FALSE(world.raycast({0, 0.2f, 0}, {1, 0, 0}, 5.4f).has_value()) << "max distance is respected";
    EXPECT_FALSE(world.raycast({0, 2.f, 0}, {1, 0, 0}, 100.f).has_value()) << "passes above the boxes";
}

TEST_F(RayLayers, RaycastAllIsSortedWithOneHitPerBody) {
    const auto hits = world.raycastAll({0, 0, 0}, {1, 0, 0}, 100.f, kAllLayers, true);
    ASSERT_EQ(hits.size(), 4u);
    const uint64_t order[] = {1, 2, 3, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].userData, order[i]);
        // Boxes are 2 apart, so the hits are expected at 1.5, 3.5, 5.5 and 7.5, nearest first.
        EXPECT_NEAR(hits[i].distance, 1.5f + 2.f * float(i), 1e-3f);
    }
    // Leaves the boxes on layer 5 and layer 0.
    EXPECT_EQ(world.raycastAll({0, 0, 0}, {1, 0, 0}, 100.f).size(), 2u) << "default mask, no triggers";
}

TEST_F(RayLayers, TeleportedBodyIsHitBeforeAnyStep) {
    // The box now spans z = 2.5..3.5 and the other three stay clear of the Z axis. No step()
    // follows, so the query itself has to see the new position.
    world.setPosition(plain, {0, 0, 3});
    const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 10.f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, plain);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(RayLayers, OverlapSphereHonoursMaskAndTriggers) {
    // The order of overlap results is not part of what is tested, so both sides are sorted by key
    // before they are compared.
    auto sorted = [](std::vector<BodyId> ids) {
        std::sort(ids.begin(), ids.end(), [](BodyId a, BodyId b) { return a.key() < b.key(); });
        return ids;
    };
    // Reaches the boxes at x = 2 and 4 (faces at 1.5..4.5), not the one at 6.
    EXPECT_EQ(sorted(world.overlapSphere({3, 0, 0}, 1.6f)), sorted({ignored}));
    // The call above found the box on kLayerIgnoreRaycast without naming a mask, so the default
    // here is wider than that of raycast(). Triggers still have to be asked for.
    EXPECT_EQ(sorted(world.overlapSphere({3, 0, 0}, 1.6f, kAllLayers, true)), sorted({trigger, ignored}));
    EXPECT_TRUE(world.overlapSphere({3, 0, 0}, 1.6f, 1u << 5).empty());
    EXPECT_TRUE(world.overlapSphere({3, 0, 0}, 0.4f).empty()) << "the gap between boxes";
}

TEST(RaycastMesh, HitsTrianglesFromEitherSideOncePerBody) {
    PhysicsWorld world;
    testgeo::Soup soup;
    soup.addBox({{0, 1, 0}, vec3{1.f}});
    BodyDef def;
    def.shape = ShapeDef::mesh(soup.vertices, soup.indices);
    def.userData = 9;
    const BodyId box = world.createBody(def);
    ASSERT_TRUE(box.valid());

    // Starts off the diagonal that splits the top face, so it meets one triangle. The top is at y
    // = 2, 3 below the start.
    const auto down = world.raycast({0.3f, 5, 0.2f}, {0, -1, 0}, 10.f);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(down->distance, 3.f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.f, 1e-3f);
    EXPECT_EQ(down->userData, 9u);

    // This ray enters at x = -1 and leaves at x = 1, and crosses both faces on the edge shared by
    // their two triangles. Only the nearest hit, at distance 4, may remain.
    const auto all = world.raycastAll({-5, 1, 0}, {1, 0, 0}, 20.f);
    ASSERT_EQ(all.size(), 1u) << "entry and exit faces are one body";
    EXPECT_NEAR(all[0].distance, 4.f, 1e-3f);
}

TEST(RaycastShapes, EachShapeIsWhereItsDefinitionSays) {
    struct Case {
        const char* name;
        ShapeDef shape;
        vec3 origin, direction;
        float expected;
    };
    // The expected distance runs from the origin to the near surface, and -1 stands for a miss. A
    // capsule's height includes its caps: height 3 puts the top at 1.5, so a ray from y = 10
    // travels 8.5. A height below the diameter leaves a sphere of the given radius, with its top
    // at 0.5.
    const Case cases[] = {
        {"box", ShapeDef::box({1, 2, 3}), {0, 10, 0}, {0, -1, 0}, 8.f},
        {"box side", ShapeDef::box({1, 2, 3}), {0, 0, -10}, {0, 0, 1}, 7.f},
        {"sphere", ShapeDef::sphere(1.5f), {10, 0, 0}, {-1, 0, 0}, 8.5f},
        {"capsule height is along Y, caps included", ShapeDef::capsule(0.5f, 3.f), {0, 10, 0}, {0, -1, 0}, 8.5f},
        {"capsule radius", ShapeDef::capsule(0.5f, 3.f), {10, 1, 0}, {-1, 0, 0}, 9.5f},
        {"short capsule is a sphere", ShapeDef::capsule(0.5f, 0.5f), {0, 10, 0}, {0, -1, 0}, 9.5f},
        {"offset box", ShapeDef::box(vec3{0.5f}, {0, 3, 0}), {0, 10, 0}, {0, -1, 0}, 6.5f},
        {"offset box leaves the origin empty", ShapeDef::box(vec3{0.5f}, {0, 3, 0}), {-10, 0, 0}, {1, 0, 0}, -1.f},
        {"offset mesh", ShapeDef::mesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1}), {0, 10, 0}, {0, -1, 0}, 8.f},
    };
    // Each case is copied because the mesh case is changed below.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        // The second argument in the mesh case is its index list, not an offset, so the centre is
        // set here. It lifts the flat triangle to y = 2, 8 below the ray's start.
        if (c.shape.type == ShapeType::Mesh) c.shape.centre = {0, 2, 0};
        BodyDef def;
        def.shape = c.shape;
        ASSERT_TRUE(world.createBody(def).valid());
        const auto hit = world.raycast(c.origin, c.direction, 20.f);
        if (c.expected < 0.f) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.expected, 2e-3f);
    }
}

TEST(ShapeCasts, SphereCastStopsAtContactAndLeavesWhatItTouches) {
    PhysicsWorld world;
    const BodyId floor = addBox(world, {0, -0.5f, 0}, {5, 0.5f, 5});
    addBox(world, {3, 1, 0}, vec3{0.5f});
    // Distance is how far the sphere's centre travels: from y = 3 to 0.5, where the sphere touches
    // the floor. The reported point lies on the floor's surface.
    const auto down = world.sphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 10.f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->body, floor);
    EXPECT_NEAR(down->distance, 2.5f, 0.01f);
    EXPECT_NEAR(down->normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(down->point.y, 0.f, 0.01f);

    // Resting on the floor, it can still move up or along it.
    EXPECT_FALSE(world.sphereCast({0, 0.5f, 0}, 0.5f, {0, 1, 0}, 2.f).has_value());
    // The floor is touched from the start but does not block sideways motion. The box's near face
    // is at x = 2.5, which the sphere's front reaches after 2.
    const auto along = world.sphereCast({0, 0.5f, 0}, 0.5f, {1, 0, 0}, 4.f);
    ASSERT_TRUE(along.has_value()) << "the box on the floor is in the way";
    EXPECT_NEAR(along->distance, 2.f, 0.01f);

    QueryFilter ignoreFloor;
    // The other box starts at x = 2.5, out of the way, so with the floor ignored nothing is left
    // below.
    ignoreFloor.ignore = floor;
    EXPECT_FALSE(world.sphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, 10.f, ignoreFloor).has_value());
}

TEST(RaycastInput, BadRaysWarnAndMiss) {
    PhysicsWorld world;
    addBox(world, {0, 0, 0}, vec3{1.f});
    // The log is emptied first, since the five bad queries below must give one warning each.
    takeLogLines();
    const float nan = std::nanf("");
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, 0, 0}, 10.f).has_value());
    EXPECT_FALSE(world.raycast({nan, 5, 0}, {0, -1, 0}, 10.f).has_value());
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, nan).has_value());
    EXPECT_TRUE(world.raycastAll({0, 5, 0}, {0, 0, 0}, 10.f).empty());
    EXPECT_TRUE(world.overlapSphere({0, 0, 0}, -1.f).empty());
    EXPECT_EQ(testutil::countWarnings(takeLogLines()), 5);
    // The same ray with enough length would hit the box at distance 4. The count above has already
    // emptied the log, so the last check concerns this call alone.
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 0.f).has_value()) << "zero length is no error";
    EXPECT_TRUE(takeLogLines().empty());
}

}  // namespace
}  // namespace sp
