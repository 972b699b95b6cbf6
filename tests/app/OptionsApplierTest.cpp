// Each option reaches what it changes: the mouse, the pad and the invert reach the view, the
// volume and mute reach the mixer, and mute drives the store's sound switch.
#include "app/OptionsApplier.h"

#include <memory>

#include "platform/render/NullRenderer.h"
#include "platform/render/scene/RenderSystem.h"

#include <gtest/gtest.h>

#include "platform/audio/scene/AudioSystem.h"
#include "platform/camera/LookSensitivity.h"
#include "platform/engine/Gamepad.h"
#include "platform/render/GlRenderer.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class OptionsApplierTest : public EngineFixture {
protected:
    OptionsApplierTest()
        : pad(engine.addSystem<Gamepad>(engine)),
          audio(engine.addSystem<AudioSystem>(engine, false)),
          applier(engine.addSystem<OptionsApplier>(engine, nullptr)) {
        pad.queueConnected(true);
    }
    LookSensitivity& view() {
        auto& look = engine.createObject("View").addComponent<LookSensitivity>();
        step();
        return look;
    }
    void mouse(vec2 d) {
        InputEvent e{InputEvent::Kind::MouseDelta};
        e.value = d;
        engine.input().queue(e);
        step();
    }
    Gamepad& pad;
    AudioSystem& audio;
    OptionsApplier& applier;
    Settings options{engine};
};

TEST_F(OptionsApplierTest, AFreshStoreIsHeardAndMuteSilencesAndFlipsTheSoundSwitch) {
    step();
    EXPECT_EQ(engine.prefs().getInt("audio"), 1) << "a new player hears the game";
    EXPECT_FLOAT_EQ(audio.mixer().masterVolume(), 1.f);
    options.setFlag(opt::kMute, true);
    step();
    EXPECT_EQ(engine.prefs().getInt("audio"), 0);
    EXPECT_FLOAT_EQ(audio.mixer().masterVolume(), 0.f);
    options.setFlag(opt::kMute, false);
    options.set(opt::kVolume, 40);
    step();
    EXPECT_EQ(engine.prefs().getInt("audio"), 1);
    EXPECT_FLOAT_EQ(audio.mixer().masterVolume(), 0.4f);
}

TEST_F(OptionsApplierTest, MouseLookSpeedScalesEachAxis) {
    LookSensitivity& look = view();
    options.set(opt::kLookMouseX, 200);
    options.set(opt::kLookMouseY, 50);
    step();
    const float yaw0 = look.transform().localEulerAngles().y;
    mouse(vec2(10.f, -10.f));
    EXPECT_NEAR(deltaAngle(yaw0, look.transform().localEulerAngles().y), 10.f * 0.1f * 2.f * look.sensitivityX, 1e-3f);
    EXPECT_NEAR(look.pitch(), 10.f * 0.1f * 0.5f * look.sensitivityY, 1e-3f);
}

TEST_F(OptionsApplierTest, InvertFlipsThePitchOfEveryDevice) {
    LookSensitivity& look = view();
    mouse(vec2(0.f, -10.f));
    const float up = look.pitch();
    ASSERT_GT(up, 0.f) << "mouse up looks up";
    options.setFlag(opt::kInvertY, true);
    mouse(vec2(0.f, -10.f));
    EXPECT_NEAR(look.pitch(), 0.f, 1e-3f);
    pad.queueAxis(PadAxis::RightY, -1.f);  // stick up
    step(10);
    EXPECT_LT(look.pitch(), 0.f) << "inverted, stick up looks down";
}

TEST_F(OptionsApplierTest, PadLookSpeedScalesTheRightStick) {
    LookSensitivity& look = view();
    auto turnFor = [&](int frames) {
        const float y0 = look.transform().localEulerAngles().y;
        pad.queueAxis(PadAxis::RightX, 1.f);
        step(frames);
        pad.queueAxis(PadAxis::RightX, 0.f);
        step();
        return deltaAngle(y0, look.transform().localEulerAngles().y);
    };
    const float normal = turnFor(10);
    EXPECT_GT(normal, 5.f);
    options.set(opt::kLookPadX, 200);
    EXPECT_NEAR(turnFor(10), normal * 2.f, 0.1f);
}

TEST_F(OptionsApplierTest, TheRendererIsMadeForTheChosenQuality) {
    // On keeps the renderer's own pick (none on a software renderer); off is off.
    EXPECT_EQ(rendererOptionsFor({true, true}).settings.antiAliasing, RenderSettings::fromEnvironment().antiAliasing);
    EXPECT_EQ(rendererOptionsFor({true, false}).settings.antiAliasing, AntiAliasing::Off);
    EXPECT_FALSE(rendererOptionsFor({false, true}).settings.shadows);
    EXPECT_EQ(rendererOptionsFor({true, true}).msaaSamples, -1);
    // And the running renderer follows a change at once.
    auto& rs = engine.addSystem<RenderSystem>(engine, std::make_unique<NullRenderer>(), nullptr);
    options.setFlag(opt::kShadows, false);
    step();
    EXPECT_FALSE(applier.renderQuality().shadows);
    EXPECT_FALSE(rs.renderer().settings().shadows);
    options.setFlag(opt::kAntiAliasing, false);
    step();
    EXPECT_EQ(rs.renderer().settings().antiAliasing, AntiAliasing::Off);
}

// The cheaper shadows and lamps come with the lowest detail alone; a fixed detail holds its scale
// whatever the frame time, and a changed detail reaches the running renderer.
TEST_F(OptionsApplierTest, DetailSetsTheRenderScaleAndOnlyTheLowestCheapensTheLight) {
    struct Case {
        int detail;
        float scale;
        int shadowMap, lamps;
    };
    auto& rs = engine.addSystem<RenderSystem>(engine, std::make_unique<NullRenderer>(), nullptr);
    for (const Case& c :
         {Case{0, 1.f, 1024, 16}, Case{1, 1.f, 1024, 16}, Case{2, 0.75f, 1024, 16}, Case{3, 0.75f, 512, 4}}) {
        const RenderSettings want = renderSettingsFor({true, true, c.detail});
        EXPECT_FLOAT_EQ(want.renderScale, c.scale) << c.detail;
        EXPECT_EQ(want.shadowMapSize, c.shadowMap) << c.detail;
        EXPECT_EQ(want.maxPointLights, c.lamps) << c.detail;
        options.set(opt::kDetail, c.detail);
        step();
        const RenderSettings& got = rs.renderer().settings();
        EXPECT_FLOAT_EQ(got.renderScale, c.scale) << c.detail;
        EXPECT_EQ(got.shadowMapSize, c.shadowMap) << c.detail;
        EXPECT_EQ(got.maxPointLights, c.lamps) << c.detail;
    }
    EXPECT_FLOAT_EQ(applier.autoRenderScale(), 1.f) << "headless frames never slow the automatic scale";
}

}  // namespace
}  // namespace sp::test
