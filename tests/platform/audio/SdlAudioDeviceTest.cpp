// The SDL device with SDL's dummy driver (a real callback thread) and with no usable driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "AudioTestClips.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

// Opens the real SDL audio device on a mixer under a driver name forced through the
// SDL_AUDIODRIVER environment variable. In each test the DriverEnv is declared first, then the
// mixer, then the device, so the name is set before the device opens and is put back only after
// device and mixer are gone. With the dummy driver a callback thread moves the voices; with an
// unusable name the device is not live and advance() moves them by frame time.
class DriverEnv {
public:
    explicit DriverEnv(const char* driver) {
        // Copied into a string at once, because the setenv call that follows may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverEnv() {
        if (old_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(SdlAudioDevice, DummyDriverPullsSamplesOnItsOwnThread) {
    DriverEnv env("dummy");
    Mixer mixer;
    SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.live()) << device.name();
    EXPECT_GT(device.sampleRate(), 0);
    EXPECT_EQ(mixer.outputRate(), device.sampleRate());

    const VoiceId id = mixer.play(test::constantClip(0.05));
    device.advance(100.0);  // a live device ignores frame time: the callback moves the cursor
    EXPECT_TRUE(mixer.isPlaying(id));
    // A 0.05 s clip needs a fraction of this; the limit only keeps a callback that never runs from
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.isPlaying(id) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST(SdlAudioDevice, GameThreadCallsWhileTheCallbackMixes) {
    // Run under a thread sanitizer to see the locking; here it must simply stay consistent.
    DriverEnv env("dummy");
    Mixer mixer(8);
    SdlAudioDevice device(mixer, {.sampleRate = 44100, .bufferFrames = 256});
    ASSERT_TRUE(device.live());
    const auto shortClip = test::constantClip(0.01);
    const auto longClip = test::constantClip(1.0);
    std::vector<VoiceId> ids;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        ids.push_back(mixer.playOneShot(i % 3 ? shortClip : longClip, 0.5f, Spatial{{float(i % 7), 0, 0}}));
        // Index i / 2 is at most the voice just added, so it is in range even for i = 0. For i = 9
        // it is voice 4, which may have ended, so old ids are exercised too.
        mixer.setPosition(ids[static_cast<size_t>(i) / 2], {0, 0, float(-i % 5)});
        if (i % 5 == 0) mixer.stop(ids[static_cast<size_t>(i) / 3]);
        mixer.setListener({0, 0, float(i % 3)}, glm::quat(1, 0, 0, 0));
        ASSERT_LE(mixer.voiceCount(), 8);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    mixer.stopAll();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(SdlAudioDevice, MissingDriverFallsBackToHeadlessWithALogLine) {
    DriverEnv env("no-such-driver");
    Mixer mixer;
    // Empties the log first, so that the single line counted below can only come from opening this
    // device.
    takeLogLines();
    {
        SdlAudioDevice device(mixer);
        EXPECT_FALSE(device.live());
        EXPECT_EQ(device.sampleRate(), 0);
        const auto lines = takeLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("without sound"), std::string::npos) << lines[0];

        const VoiceId id = mixer.play(test::constantClip(0.5));
        device.advance(0.25);
        EXPECT_NEAR(mixer.time(id), 0.25, 1e-4);
        device.advance(0.25);
        EXPECT_FALSE(mixer.isPlaying(id));
    }
    auto backend = openAudioBackend(mixer, true);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->live());
    EXPECT_EQ(backend->name(), "headless");
    EXPECT_EQ(openAudioBackend(mixer, false)->name(), "headless");
}

}  // namespace
}  // namespace sp
