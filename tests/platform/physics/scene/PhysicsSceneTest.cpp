// Colliders, bodies and contacts seen from the scene.
#include <gtest/gtest.h>

#include "platform/physics/scene/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct ContactCounter : Component {
    int stays = 0, enters = 0;
    float speed = 0;
    std::string lastOther;
    void onTriggerStay(Collider& other) override {
        ++stays;
        lastOther = other.object().name();
    }
    void onCollisionEnter(const Collision& c) override {
        ++enters;
        speed = c.relativeSpeed;
        lastOther = c.object->name();
    }
};

class PhysicsSceneTest : public EngineFixture {
protected:
    PhysicsSceneTest() : physics(engine.addSystem<PhysicsSystem>(engine)) {}
    SceneObject& box(const std::string& name, const vec3& pos, const vec3& size) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    PhysicsSystem& physics;
};

TEST_F(PhysicsSceneTest, DroppedBallLandsOnceWithTheSpeedOfItsFall) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& ball = engine.createObject("Ball");
    ball.transform().setPosition({0, 5.5f, 0});  // 5 m of free fall to the floor
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>();
    auto& counter = ball.addComponent<ContactCounter>();
    run(2.0);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.lastOther, "Floor");
    EXPECT_NEAR(counter.speed, std::sqrt(2 * 9.81f * 5.f), 1.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.1f) << "the transform follows the body";
}

TEST_F(PhysicsSceneTest, TriggerStayReachesBothSidesOncePerFixedStep) {
    auto& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneCounter = zone.addComponent<ContactCounter>();
    auto& crate = box("Crate", {0, 0, 0}, {1, 1, 1});
    auto& crateCounter = crate.addComponent<ContactCounter>();
    step(1, 0.0);  // starts the components
    step(10, 0.02);
    EXPECT_EQ(zoneCounter.stays, 10);
    EXPECT_EQ(crateCounter.stays, 10);
    EXPECT_EQ(zoneCounter.lastOther, "Crate");
    step(6, 0.01);  // three fixed steps over six frames
    EXPECT_EQ(zoneCounter.stays, 13);
    crate.transform().setPosition({50, 0, 0});
    step(1, 0.02);
    const int afterMove = zoneCounter.stays;
    step(5, 0.02);
    EXPECT_EQ(zoneCounter.stays, afterMove) << "no stays once apart";
    EXPECT_LE(afterMove, 14);
}

TEST_F(PhysicsSceneTest, RaysFindTheColliderAndObjectAndSkipIgnoreRaycast) {
    auto& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
    auto& glass = box("Glass", {0, 0, 5}, {4, 4, 0.2f});
    glass.setLayer(2);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3);
    auto all = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.f, kAllLayers);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->object, &glass);

    wall.transform().setPosition({0, 0, 20});
    step(1, 0.02);
    hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3) << "a moved static collider is moved in the world";

    engine.destroy(wall);
    step(1, 0.02);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100.f));
    EXPECT_EQ(physics.overlapSphere({0, 0, 5}, 1.f).size(), 1u);
}

// Static colliders that have not moved are left alone by the step; every way of moving one (or
// what it hangs from) must still reach the world, even after many steps at rest.
TEST_F(PhysicsSceneTest, ARestingStaticColliderFollowsEveryChangeOfItsPose) {
    auto& base = engine.createObject("Base");
    auto& mount = engine.createObject("Mount", &base.transform());
    auto& wall = engine.createObject("Wall", &mount.transform());
    wall.addComponent<BoxCollider>(vec3(4, 4, 1));
    auto& other = engine.createObject("Other");
    other.transform().setPosition({0, 0, 40});
    Transform &tb = base.transform(), &tm = mount.transform(), &tw = wall.transform();
    tw.setLocalPosition({0, 0, 10});
    // Where a ray down +z from the origin meets the wall's near face, or nothing.
    auto wallAt = [&]() -> std::optional<float> {
        const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100.f);
        if (!hit || hit->object != &wall) return std::nullopt;
        return hit->distance;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<float> distance;
    } changes[] = {
        {"itself moved",
         [&] {
             tw.setLocalPosition({0, 0, 12});
         },
         11.5f},
        {"parent moved",
         [&] {
             tm.setLocalPosition({0, 0, 2});
         },
         13.5f},
        {"grandparent moved",
         [&] {
             tb.setPosition({0, 0, 1});
         },
         14.5f},
        {"grandparent turned away", [&] { tb.setRotation(glm::angleAxis(3.14159265f, vec3(0, 1, 0))); }, std::nullopt},
        {"grandparent turned back", [&] { tb.setRotation(quat(1, 0, 0, 0)); }, 14.5f},
        {"parent hung from another object, local pose kept", [&] { tm.setParent(&other.transform(), false); }, 53.5f},
        {"parent hung from nothing, world pose kept", [&] { tm.setParent(nullptr, true); }, 53.5f},
        {"parent back to the origin",
         [&] {
             tm.setPosition({0, 0, 0});
         },
         11.5f},
        {"moved to a layer rays skip", [&] { wall.setLayer(2); }, std::nullopt},
        {"back on the default layer", [&] { wall.setLayer(0); }, 11.5f},
        {"made a trigger", [&] { wall.getComponent<BoxCollider>()->isTrigger = true; }, std::nullopt},
        {"solid again", [&] { wall.getComponent<BoxCollider>()->isTrigger = false; }, 11.5f},
    };
    step(1, 0.02);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        step(10, 0.02);  // long at rest
        c.change();
        step(1, 0.02);
        const std::optional<float> d = wallAt();
        ASSERT_EQ(d.has_value(), c.distance.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.distance, 1e-3f);
        }
    }
}

TEST_F(PhysicsSceneTest, CharacterControllerWalksAndIsStoppedByWalls) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {0, 1, 5}, {10, 2, 1});
    auto& player = engine.createObject("Player");
    player.transform().setPosition({0, 0.95f, 0});
    player.addComponent<CapsuleCollider>(0.4f, 1.8f);
    auto& cc = player.addComponent<CharacterController>();
    for (int i = 0; i < 120; ++i) cc.walk({0, 0, 4}, 1.f / 60.f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(player.transform().position().z, 5 - 0.5f - 0.4f, 0.1f) << "stopped at the wall, not by its own capsule";
    EXPECT_NEAR(player.transform().position().y, 0.9f, 0.1f);
}

}  // namespace
}  // namespace sp::test
