// Clips pose the object's parts by path, between the per-frame and late-frame steps.
#include <gtest/gtest.h>

#include "platform/anim/scene/AnimationComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

struct LateReader : Component {
    Transform* arm = nullptr;
    float seenX = -1;
    void lateUpdate() override { seenX = arm->localPosition().x; }
};

class AnimationSceneTest : public EngineFixture {
protected:
    AnimationSceneTest() { engine.addSystem<AnimationSystem>(); }
};

TEST_F(AnimationSceneTest, ClipsPosePartsByPathBeforeLateSteps) {
    auto& robot = engine.createObject("Robot");
    auto& body = engine.createObject("Body", &robot.transform());
    auto& arm = engine.createObject("Arm", &body.transform());
    auto clip = std::make_shared<AnimClip>("swing", 1.f, WrapMode::Loop);
    clip->addPosition("Body/Arm", 0.f, {0, 0, 0});
    clip->addPosition("Body/Arm", 1.f, {2, 0, 0});
    clip->addPosition("Missing/Part", 0.f, {9, 9, 9});  // a model without this part is fine
    auto& anim = robot.addComponent<Animation>();
    anim.addClip(clip);
    auto& reader = robot.addComponent<LateReader>();
    reader.arm = &arm.transform();
    EXPECT_TRUE(anim.play("swing"));
    EXPECT_FLOAT_EQ(anim.clipLength("swing"), 1.f);
    step(30);  // half a second
    EXPECT_NEAR(arm.transform().localPosition().x, 1.f, 0.05f);
    EXPECT_FLOAT_EQ(reader.seenX, arm.transform().localPosition().x) << "late steps see this frame's pose";
    robot.setActive(false);
    const float frozen = arm.transform().localPosition().x;
    robot.setActive(true);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, frozen);

    // A missing part is found once it comes, whether added or renamed into place.
    auto& missing = engine.createObject("Missing", &robot.transform());
    auto& part = engine.createObject("Other", &missing.transform());
    step(2);
    EXPECT_EQ(part.transform().localPosition(), vec3(0.f));
    part.setName("Part");
    step(1);
    EXPECT_EQ(part.transform().localPosition(), vec3(9, 9, 9));
}

TEST_F(AnimationSceneTest, StateAnimatorSwitchesOnItsBoolParameter) {
    auto& robot = engine.createObject("Robot");
    auto& legs = engine.createObject("Legs", &robot.transform());
    auto idle = std::make_shared<AnimClip>("idle", 1.f, WrapMode::Loop);
    idle->addRotation("Legs", 0.f, quat(1, 0, 0, 0));
    auto walk = std::make_shared<AnimClip>("walk", 1.f, WrapMode::Loop);
    walk->addRotation("Legs", 0.f, fromEuler({30, 0, 0}));
    walk->addRotation("Legs", 1.f, fromEuler({30, 0, 0}));
    auto& a = robot.addComponent<StateAnimator>();
    a.machine.addState("idle", idle);
    a.machine.addState("walk", walk);
    a.machine.addBool("CanWalk");
    a.machine.addTransition("idle", "walk", "CanWalk", true, 0.f);
    a.machine.addTransition("walk", "idle", "CanWalk", false, 0.f);
    step(5);
    EXPECT_NEAR(legs.transform().localEulerAngles().x, 0.f, 0.5f);
    a.setBool("CanWalk", true);
    step(5);
    EXPECT_EQ(a.machine.currentState(), "walk");
    EXPECT_NEAR(legs.transform().localEulerAngles().x, 30.f, 0.5f);
    a.setBool("CanWalk", false);
    step(5);
    EXPECT_EQ(a.machine.currentState(), "idle");
}

// A soldier-like rig: a posed arm with a hit zone below it, and a leg only the walk moves.
struct Rig {
    SceneObject* root;
    Transform *arm, *zone, *leg;
};

Rig makeRig(Engine& e, const std::string& name) {
    auto& root = e.createObject(name);
    auto& arm = e.createObject("Arm", &root.transform());
    auto& zone = e.createObject("Zone", &arm.transform());
    zone.transform().setLocalPosition({0, 0.5f, 0});
    auto& leg = e.createObject("Leg", &root.transform());
    return {&root, &arm.transform(), &zone.transform(), &leg.transform()};
}

std::vector<std::shared_ptr<const AnimClip>> rigClips() {
    auto idle = std::make_shared<AnimClip>("idle", 1.f, WrapMode::Loop);
    idle->addPosition("Arm", 0.f, {0, 0, 0});
    idle->addPosition("Arm", 1.f, {2, 0, 0});
    idle->addRotation("Arm", 0.f, quat(1, 0, 0, 0));
    idle->addRotation("Arm", 1.f, fromEuler({0, 0, 90}));
    auto walk = std::make_shared<AnimClip>("walk", 0.5f, WrapMode::Loop);
    walk->addPosition("Arm", 0.f, {0, 1, 0});
    walk->addPosition("Arm", 0.5f, {0, 2, 0});
    walk->addPosition("Leg", 0.f, {0, 0, 0});
    walk->addPosition("Leg", 0.5f, {0, 0, 3});
    return {idle, walk};
}

// Beside the component, the same clips posed eagerly every frame: what gameplay saw before the pose
// was written only on demand.
struct EagerRig : Component {
    LegacyAnimation player;
    PoseApplier applier;
    void update() override {
        player.update(engine().time().deltaTime);
        applier.apply(transform(), player);
    }
};

TEST_F(AnimationSceneTest, APoseWrittenOnDemandIsThePoseWrittenEveryFrame) {
    const Rig lazy = makeRig(engine, "Lazy");
    const Rig eager = makeRig(engine, "Eager");
    auto& anim = lazy.root->addComponent<Animation>();
    auto& ref = eager.root->addComponent<EagerRig>();
    for (const auto& c : rigClips()) {
        anim.addClip(c);
        ref.player.addClip(c);
    }
    anim.play("idle");
    ref.player.play("idle");
    const auto same = [&](const char* when) {
        EXPECT_NEAR(glm::length(lazy.zone->position() - eager.zone->position()), 0.f, 1e-6f) << when;
        EXPECT_NEAR(glm::length(lazy.arm->localPosition() - eager.arm->localPosition()), 0.f, 1e-6f) << when;
        EXPECT_NEAR(glm::length(lazy.leg->localPosition() - eager.leg->localPosition()), 0.f, 1e-6f) << when;
    };
    step(7);
    same("read after unread frames");
    // A cache keyed on the zone's pose sees the next frame's change before anything is written.
    const uint32_t seen = lazy.zone->poseRevision();
    step();
    EXPECT_NE(lazy.zone->poseRevision(), seen);
    same("read every frame");

    // Walk, then fade back to idle while nothing reads: the leg keeps what the walk last gave it.
    anim.play("walk");
    ref.player.play("walk");
    step(10);
    anim.crossFade("idle", 0.2f);
    ref.player.crossFade("idle", 0.2f);
    step(30);
    same("after a fade took a track out of the pose");
    EXPECT_GT(lazy.leg->localPosition().z, 0.1f);

    // Gameplay's own write of a posed part stands until the next frame's pose, as before.
    step(3);
    lazy.arm->setLocalPosition({5, 5, 5});
    eager.arm->setLocalPosition({5, 5, 5});
    same("after a write between frames");
    step();
    same("the frame after the write");

    // Switched off with a pose waiting: the part keeps that pose.
    step(4);
    lazy.root->setActive(false);
    eager.root->setActive(false);
    step(5);
    same("switched off");
}

}  // namespace
}  // namespace sp::test
