// Mouse look, shake and recoil on top of it, and the blur switch.
#include <gtest/gtest.h>

#include "platform/camera/CameraEffects.h"
#include "platform/kit/KitLookInput.h"
#include "platform/render/scene/RenderComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

// Feeds mouse events and object messages to the camera components in a headless scene and reads
// the resulting angles back from the transforms. The fixture hangs a camera 0.7 above the body as
// its child, so yaw can go to the body while pitch stays local to the camera. Shake and kick are
// offsets on top of that pose and must come off again without a trace. The tests that use a look
// component run one frame after adding it before they send input.
class CameraEffectsTest : public EngineFixture {
protected:
    CameraEffectsTest() {
        body = &engine.createObject("Player");
        cam = &engine.createObject("MainCamera", &body->transform());
        cam->transform().setLocalPosition({0, 0.7f, 0});
        camera = &cam->addComponent<SceneCamera>();
    }
    // Queues the movement and runs one frame, so the caller can read the turned transforms
    // straight after the call.
    void mouseDelta(vec2 d) {
        InputEvent e{InputEvent::Kind::MouseDelta};
        e.value = d;
        engine.input().queue(e);
        step();
    }
    // Measuring from zero gives a signed angle, so a yaw of 350 degrees compares as -10.
    float yaw(const Transform& t) const { return deltaAngle(0.f, t.eulerAngles().y); }
    // Negated because a positive rotation about x tips the view down, while look.pitch() counts
    // upwards as positive: a local x of 350 degrees is a pitch of 10.
    float pitchOf(const Transform& t) const { return -deltaAngle(0.f, t.localEulerAngles().x); }

    SceneObject* body = nullptr;
    SceneObject* cam = nullptr;
    SceneCamera* camera = nullptr;
};

TEST_F(CameraEffectsTest, MouseTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
    auto& look = cam->addComponent<LookSensitivity>();
    look.yawTarget = &body->transform();
    step();
    mouseDelta({10, 0});  // 10 pixels: one axis unit
    EXPECT_NEAR(yaw(body->transform()), look.sensitivityX, 1e-3);
    EXPECT_NEAR(deltaAngle(0.f, cam->transform().localEulerAngles().y), 0.f, 1e-3) << "the camera itself keeps no yaw";
    mouseDelta({0, -10});  // upwards on screen looks up
    EXPECT_NEAR(look.pitch(), look.sensitivityY, 1e-3);
    EXPECT_NEAR(pitchOf(cam->transform()), look.sensitivityY, 1e-3);
    EXPECT_GT(cam->transform().forward().y, 0.f);

    // 5000 pixels are 500 axis units, far past the limit, so the exact 80 shows a clamp. The next
    // move goes twice as far the other way to reach the lower one.
    mouseDelta({0, -5000});
    EXPECT_FLOAT_EQ(look.pitch(), 80.f);
    mouseDelta({0, 10000});
    EXPECT_FLOAT_EQ(look.pitch(), -80.f);

    cam->sendMessage("ScaleSensitivity", 0.5f);
    const float before = yaw(body->transform());
    // 20 pixels are 2 axis units; halved by the scale they turn as far as the first 10 pixels did.
    mouseDelta({20, 0});
    EXPECT_NEAR(yaw(body->transform()) - before, look.sensitivityX, 1e-3) << "half as fast when scaled";
    // A negative scale is refused: the earlier 0.5 stays and one line is logged.
    cam->sendMessage("ScaleSensitivity", -1.f);
    EXPECT_FLOAT_EQ(look.sensitivityScale, 0.5f);
    EXPECT_EQ(logsWith("sensitivity scale").size(), 1u);

    look.setEnabled(false);
    const float frozen = yaw(body->transform());
    mouseDelta({50, 50});
    EXPECT_FLOAT_EQ(yaw(body->transform()), frozen) << "disabled, it turns nothing";
    look.setEnabled(true);
    engine.time().timeScale = 0.f;
    mouseDelta({50, 50});
    // Still compared with the yaw from before the look was disabled, so movement ignored in that
    // time must not be made up for on enabling either.
    EXPECT_FLOAT_EQ(yaw(body->transform()), frozen) << "nor while the game is paused";
}

TEST_F(CameraEffectsTest, HorizontalAndVerticalLooksSplitOverBodyAndCamera) {
    auto& bodyLook = body->addComponent<LookSensitivity>();
    bodyLook.axes = LookAxes::Horizontal;
    auto& camLook = cam->addComponent<LookSensitivity>();
    camLook.axes = LookAxes::Vertical;
    step();
    mouseDelta({10, -10});
    EXPECT_NEAR(yaw(body->transform()), bodyLook.sensitivityX, 1e-3);
    EXPECT_NEAR(pitchOf(body->transform()), 0.f, 1e-3);
    EXPECT_NEAR(pitchOf(cam->transform()), camLook.sensitivityY, 1e-3);
    EXPECT_NEAR(deltaAngle(0.f, cam->transform().localEulerAngles().y), 0.f, 1e-3);
}

TEST_F(CameraEffectsTest, TouchLookValuesTurnTheViewOnceWhateverTheOrder) {
    // The look turns before the input component here: the values still count exactly once.
    auto& look = cam->addComponent<LookSensitivity>();
    look.yawTarget = &body->transform();
    auto& input = cam->addComponent<KitLookInput>();
    step();
    input.horizontal = 30.f;  // pixels this frame
    input.vertical = -20.f;   // dragged up
    // Five frames instead of one: values left standing after their use would turn the view again
    // in each of the later frames.
    step(5);
    EXPECT_NEAR(yaw(body->transform()), 30.f * input.touchScale * look.sensitivityX, 1e-3);
    EXPECT_NEAR(look.pitch(), 20.f * input.touchScale * look.sensitivityY, 1e-3);
    EXPECT_FALSE(input.mouseCaptured()) << "headless, the mouse is never taken";
}

TEST_F(CameraEffectsTest, ShakeAndKickSettleBackToTheViewsOwnPose) {
    auto& look = cam->addComponent<LookSensitivity>();
    look.yawTarget = &body->transform();
    auto& shake = cam->addComponent<CameraShakeReceiver>();
    step();
    look.setPitch(10.f);
    step();
    // Taken after a frame with the pitch set, so the rest pose already holds the 10 degrees that
    // the view must return to.
    const quat rest = cam->transform().localRotation();
    const vec3 restPos = cam->transform().localPosition();

    cam->sendMessage("InduceStress", 0.6f);
    EXPECT_FLOAT_EQ(shake.stress(), 0.6f);
    // 0.6 + 0.7 would be 1.3; the sum is capped.
    shake.induceStress(0.7f);
    EXPECT_FLOAT_EQ(shake.stress(), 1.f) << "stress tops out at 1";
    float moved = 0.f;
    for (int i = 0; i < 30; ++i) {
        step();
        // Keeps the largest deviation, since a shaking view can pass close to its rest pose in any
        // single frame.
        moved = std::max(moved, angleBetween(cam->transform().forward(), rest * kForward));
    }
    EXPECT_GT(moved, 0.5f) << "the view shakes";
    run(2.0);
    EXPECT_FLOAT_EQ(shake.stress(), 0.f);
    // Offsets that were added each frame without taking off the previous one would pile up and
    // show here.
    EXPECT_NEAR(glm::length(cam->transform().localPosition() - restPos), 0.f, 1e-6);
    EXPECT_NEAR(angleBetween(cam->transform().forward(), rest * kForward), 0.f, 1e-3) << "no drift is left";
    EXPECT_NEAR(look.pitch(), 10.f, 1e-4);

    // Without the look rewriting the pose every frame the offsets still come off.
    look.setEnabled(false);
    cam->sendMessage("Kick", 3.f);
    step();
    // One frame of 1/60 s already weakens the kick by exp(-kickRecovery / 60). A recovery of 6,
    // for example, would leave 2.71 of the 3 degrees.
    EXPECT_NEAR(pitchOf(cam->transform()), 10.f + 3.f * std::exp(-shake.kickRecovery / 60.f), 0.05f);
    run(1.0);
    // Exactly zero is expected, where an exponential fall alone would only come close to it.
    EXPECT_EQ(shake.kickAngle(), 0.f);
    EXPECT_NEAR(angleBetween(cam->transform().forward(), rest * kForward), 0.f, 1e-3);

    shake.induceStress(-1.f);
    shake.induceStress(NAN);
    // The negative and the NaN stress are each refused with a log line of their own.
    EXPECT_EQ(logsWith("stress").size(), 2u);
}

TEST_F(CameraEffectsTest, BlurFollowsItsEnabledFlag) {
    auto& blur = cam->addComponent<CameraBlur>();
    // The flag is set by adding the component, with no frame in between; disabling it below acts
    // just as directly.
    EXPECT_TRUE(camera->blur);
    blur.setEnabled(false);
    EXPECT_FALSE(camera->blur);
    blur.setEnabled(true);
    step();
    EXPECT_TRUE(camera->blur);

    SceneObject& bare = engine.createObject("NoCamera");
    bare.addComponent<CameraBlur>();
    EXPECT_EQ(logsWith("has no camera").size(), 1u);
}

}  // namespace
}  // namespace sp::test
