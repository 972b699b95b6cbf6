// Sources and the listener in a headless scene: timing follows real time, as heard sound would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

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

// The mix itself: what a device would be handed.
float mixedPeak(AudioSystem& audio) {
    std::vector<float> out(2 * 512, 1.f);
    audio.mixer().mix(out.data(), 512);
    float p = 0.f;
    for (float x : out) p = std::max(p, std::abs(x));
    return p;
}

TEST_F(AudioSceneTest, AListenerSwitchedOffSilencesTheMixAtOnceAndOnAgainIsHeard) {
    auto& src = engine.createObject("speaker").addComponent<AudioSource>(halfSecond);
    src.loop = true;
    src.play();
    step();
    EXPECT_NEAR(mixedPeak(audio), 0.5f, 0.01f) << "a scene without ears (a menu) is heard";

    auto& ears = engine.createObject("ears").addComponent<AudioListener>();
    step();
    EXPECT_NEAR(mixedPeak(audio), 0.5f, 0.01f);
    ears.setEnabled(false);
    mixedPeak(audio);  // one block fades out, so the switch does not click
    EXPECT_EQ(mixedPeak(audio), 0.f) << "silent before the next frame";
    step(40);
    EXPECT_EQ(mixedPeak(audio), 0.f) << "and stays so";
    EXPECT_TRUE(src.isPlaying()) << "the switch silences, it does not stop";
    ears.setEnabled(true);
    mixedPeak(audio);
    EXPECT_NEAR(mixedPeak(audio), 0.5f, 0.01f);

    // Another enabled listener keeps the scene heard; losing the switched-off one's object
    // gives the sound back too.
    auto& second = engine.createObject("second").addComponent<AudioListener>();
    ears.setEnabled(false);
    step();
    EXPECT_NEAR(mixedPeak(audio), 0.5f, 0.01f);
    second.setEnabled(false);
    mixedPeak(audio);
    EXPECT_EQ(mixedPeak(audio), 0.f);
    engine.destroy(second.object());
    ears.object().setActive(false);
    step(2);
    mixedPeak(audio);
    EXPECT_NEAR(mixedPeak(audio), 0.5f, 0.01f);
}

// SDL's dummy driver: a real device with its own callback thread, on any machine. The device opens
// on a worker after the first frame; these are the handover's edges.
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
    // Steps short frames until the system has a device or `seconds` of real time have passed.
    int stepUntilLive(AudioSystem& audio, double dt, double seconds) {
        int frames = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!audio.live() && std::chrono::steady_clock::now() < until) {
            step(1, dt);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
    std::string saved;
};

TEST_F(AudioDeviceTest, AClipStartedBeforeTheDeviceOpensKeepsItsTimeAndIsThenPlayedByIt) {
    auto& audio = engine.addSystem<AudioSystem>(engine, true);
    auto& src = engine.createObject("speaker").addComponent<AudioSource>(makeClip("beep",
                                                                                  std::vector<float>(22050, 0.5f)));
    src.play();
    step(1, 0.001);
    EXPECT_FALSE(audio.live()) << "the first frame must not wait for the device";
    const int frames = 1 + stepUntilLive(audio, 0.001, 10.0);
    ASSERT_TRUE(audio.live()) << "the dummy device never took over";
    Mixer& m = audio.mixer();
    ASSERT_TRUE(src.isPlaying());
    // Until the handover the headless clock counted every frame, and only those.
    EXPECT_NEAR(m.time(src.voice()), 0.001 * frames, 0.05);

    // From now on frame time is ignored: the device's callback plays the rest (about 0.5 s).
    step(1, 100.0);
    EXPECT_TRUE(src.isPlaying()) << "the headless clock still runs after the handover";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (src.isPlaying() && std::chrono::steady_clock::now() < until) {
        step(1, 100.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(src.isPlaying()) << "the device did not pull the clip to its end";
    EXPECT_TRUE(audio.live()) << "opened once, not again every frame";
}

TEST_F(AudioDeviceTest, WithoutADeviceTheMixerKeepsHeadlessTimeAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    takeLogLines();
    auto& audio = engine.addSystem<AudioSystem>(engine, true);
    auto& src = engine.createObject("speaker").addComponent<AudioSource>(makeClip("beep",
                                                                                  std::vector<float>(22050, 0.5f)));
    src.play();
    // Long enough for the worker to have failed; every frame still moves the clip.
    bool said = false;
    for (int i = 0; i < 40 && !said; ++i) {
        step(1, 0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const std::string& l : takeLogLines()) said = said || l.find("without sound") != std::string::npos;
    }
    ASSERT_TRUE(said);
    step(2, 0.001);  // the frame that finds the failed open
    EXPECT_FALSE(audio.live());
    const double before = audio.mixer().time(src.voice());
    step(1, 0.25);
    EXPECT_NEAR(audio.mixer().time(src.voice()) - before, 0.25, 1e-3);
    step(1, 0.3);
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace
}  // namespace sp::test
