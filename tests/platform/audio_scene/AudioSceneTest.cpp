// Sources and the listener in a headless scene: timing follows real time, as heard sound would.
#include <gtest/gtest.h>

#include "platform/audio/scene/AudioSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class AudioSceneTest : public EngineFixture {
protected:
    AudioSceneTest() : audio(engine.addSystem<AudioSystem>(engine, false)) {}
    AudioSystem& audio;
    ClipPtr halfSecond = makeClip("beep", std::vector<float>(22050, 0.5f));
};

TEST_F(AudioSceneTest, ASourcePlaysForItsClipsLengthEvenWhileTheGameIsPaused) {
    auto& o = engine.createObject("speaker");
    auto& src = o.addComponent<AudioSource>(halfSecond);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    engine.time().timeScale = 0.f;  // pause menus still click
    step(29);
    EXPECT_TRUE(src.isPlaying());
    step(2);
    EXPECT_FALSE(src.isPlaying());

    src.pitch = 2.f;
    src.play();
    step(16);
    EXPECT_FALSE(src.isPlaying()) << "double pitch ends in half the time";

    src.loop = true;
    src.pitch = 1.f;
    src.play();
    step(120);
    EXPECT_TRUE(src.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying()) << "a deactivated source stops";
}

TEST_F(AudioSceneTest, PositionedSourcesFadeWithDistanceAndTheListenerSwitchSilences) {
    auto& ears = engine.createObject("ears");
    ears.addComponent<AudioListener>();
    auto& far = engine.createObject("far");
    far.transform().setPosition({0, 0, 30});
    auto& src = far.addComponent<AudioSource>(halfSecond);
    src.spatialBlend = 1.f;
    src.minDistance = 10.f;
    src.maxDistance = 50.f;
    src.loop = true;
    src.play();
    step();
    Mixer& m = audio.mixer();
    const float atThirty = m.gain(src.voice()).left;
    EXPECT_GT(atThirty, 0.f);
    ears.transform().setPosition({0, 0, 25});  // the listener follows its object
    step();
    const float atFive = m.gain(src.voice()).left;
    EXPECT_NEAR(atFive / atThirty, 1.f / Mixer::rollOff(30.f, 10.f, 50.f), 0.05f);
    audio.setListenerEnabled(false);
    EXPECT_EQ(m.gain(src.voice()).left, 0.f);
    EXPECT_TRUE(src.isPlaying()) << "the switch silences, it does not stop";
}

}  // namespace
}  // namespace sp::test
