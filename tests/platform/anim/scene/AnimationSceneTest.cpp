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

}  // namespace
}  // namespace sp::test
