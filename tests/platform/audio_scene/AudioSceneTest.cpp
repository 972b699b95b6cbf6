// Sources and the listener in a headless scene: timing follows real time, as heard sound would.
#include <gtest/gtest.h>

#include <cstdlib>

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

// SDL's dummy driver: a real device with its own callback thread, on any machine.
class AudioDeviceTest : public EngineFixture {
protected:
    AudioDeviceTest() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~AudioDeviceTest() override {
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    std::string saved;
};

TEST_F(AudioDeviceTest, OpensAfterTheFirstFrameAndAClipStartedBeforeKeepsPlaying) {
    auto& audio = engine.addSystem<AudioSystem>(engine, true);
    EXPECT_FALSE(audio.live()) << "the first frame must not wait for the device";
    auto& src = engine.createObject("speaker").addComponent<AudioSource>(
        makeClip("beep", std::vector<float>(22050, 0.5f)));
    src.play();
    step();
    EXPECT_TRUE(audio.live());
    EXPECT_TRUE(src.isPlaying());
    step(10);
    EXPECT_TRUE(audio.live()) << "opened once, not again every frame";
    EXPECT_TRUE(src.isPlaying());
}

}  // namespace
}  // namespace sp::test
