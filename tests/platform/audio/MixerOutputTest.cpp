// What mix() writes: gains, distance roll-off, panning, resampling, silence switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "AudioTestClips.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace sp {
namespace {

// Returns one block as interleaved stereo: frame f has its left sample at 2 * f and its right at 2
// * f + 1. Gain changes ramp over a block, so the frame count passed here also sets how long a
// ramp lasts.
std::vector<float> render(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), 123.0f);  // mix must overwrite
    mixer.mix(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

TEST(MixOutput, VolumeScalesAmplitudeInBothChannels) {
    Mixer mixer;
    const VoiceId id = mixer.play(test::constantClip(0.5, 0.8f), {.volume = 0.5f});
    const auto out = render(mixer, 256);
    // A new voice starts at its own gain without ramping up, so even the first sample is exact.
    // The expected value goes through stored() because the clip holds 0.8 rounded to 16 bits.
    for (float x : out) ASSERT_FLOAT_EQ(x, 0.5f * test::stored(0.8f));
    mixer.setMasterVolume(0.5f);
    render(mixer, 256);  // the change ramps over one block
    for (float x : render(mixer, 256)) ASSERT_FLOAT_EQ(x, 0.25f * test::stored(0.8f));
    EXPECT_TRUE(mixer.isPlaying(id));
}

TEST(MixOutput, NoVoicesIsSilenceAndSumsAreClamped) {
    Mixer mixer;
    EXPECT_EQ(peak(render(mixer, 64)), 0.0f);
    const auto clip = test::constantClip(0.5, 0.8f);
    mixer.play(clip);
    mixer.play(clip);
    // Two voices on one clip add up to 1.6, which is cut to 1.
    for (float x : render(mixer, 64)) ASSERT_EQ(x, 1.0f);
}

TEST(MixOutput, ListenerOffAndMuteSilenceButKeepTime) {
    for (const bool viaMute : {false, true}) {
        SCOPED_TRACE(viaMute ? "mute" : "listener off");
        Mixer mixer;
        const VoiceId id = mixer.play(test::constantClip(1.0, 0.5f));
        // Plays one block at full level first, so the switch below has something to ramp down
        // from.
        render(mixer, 441);
        if (viaMute)
            mixer.setMuted(true);
        else
            mixer.setListenerEnabled(false);
        const auto fading = render(mixer, 441);
        EXPECT_NEAR(fading.front(), 0.5f, 0.01f);  // ramps down over one block rather than clicking
        EXPECT_EQ(fading.back(), 0.0f);
        EXPECT_EQ(peak(render(mixer, 441)), 0.0f);
        // All three blocks count, including the silent one: the cursor moves on whether or not
        // anything is heard.
        EXPECT_NEAR(mixer.time(id), 3 * 441.0 / Clip::kDefaultRate, 1e-6);
        // Resets both switches, whichever one this pass used. The next block ramps back up, so the
        // level is checked in the block after it.
        mixer.setMuted(false);
        mixer.setListenerEnabled(true);
        render(mixer, 441);
        EXPECT_FLOAT_EQ(render(mixer, 441)[100], test::stored(0.5f));
    }
}

TEST(MixOutput, VolumeChangeRampsAcrossTheBlock) {
    Mixer mixer;
    const VoiceId id = mixer.play(test::constantClip(1.0, 1.0f));
    render(mixer, 100);
    mixer.setVolume(id, 0.0f);
    const auto out = render(mixer, 100);
    // The clip holds 1.0, so each sample equals the gain. Frame f has 1 - (f + 1) / 100: the first
    // frame already moves to 0.99, and the last one lands on the target, leaving no step at the
    // start of the next block.
    EXPECT_NEAR(out[0], 0.99f, 1e-4f);
    EXPECT_NEAR(out[2 * 49], 0.5f, 1e-4f);
    EXPECT_NEAR(out[2 * 99], 0.0f, 1e-6f);
}

TEST(RollOff, FullInsideMinLinearToZeroAtMax) {
    struct Case {
        float distance, gain;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{2.0f, 1.0f}, Case{6.0f, 0.5f}, Case{9.0f, 0.125f}, Case{10.0f, 0.0f},
                         Case{50.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(Mixer::rollOff(c.distance, 2.0f, 10.0f), c.gain);

        // The same through a voice straight ahead of the listener (no pan), and in its output.
        Mixer mixer;
        mixer.setListener({1.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const Spatial at{{1.0f, 0.0f, -c.distance}, 2.0f, 10.0f};
        const VoiceId id = mixer.playOneShot(test::constantClip(0.2, 0.5f), 1.0f, at);
        EXPECT_FLOAT_EQ(mixer.gain(id).left, c.gain);
        EXPECT_FLOAT_EQ(mixer.gain(id).right, c.gain);
        EXPECT_NEAR(render(mixer, 16)[7], test::stored(0.5f) * c.gain, 1e-6f);
    }
    EXPECT_EQ(Mixer::rollOff(3.0f, 5.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mixer::rollOff(5.0f, 5.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mixer::rollOff(5.1f, 5.0f, 5.0f), 0.0f);
}

TEST(RollOff, MovingTheSourceChangesItsGain) {
    Mixer mixer;
    const VoiceId id = mixer.playOneShot(test::constantClip(0.2), 1.0f, Spatial{{0, 0, -1}, 1.0f, 11.0f});
    // Distance 6 in a range of 1 to 11: (11 - 6) / 10 = 0.5.
    mixer.setPosition(id, {0, 0, -6});
    EXPECT_FLOAT_EQ(mixer.gain(id).left, 0.5f);
    // Without a position the voice is no longer weakened by distance and returns to its plain
    // volume.
    mixer.setSpatial(id, std::nullopt);
    EXPECT_FLOAT_EQ(mixer.gain(id).left, 1.0f);
}

TEST(Panning, FollowsTheListenersRightVector) {
    Mixer mixer;
    const VoiceId id = mixer.playOneShot(test::constantClip(0.2, 1.0f), 1.0f, Spatial{{3, 0, 0}, 5.0f, 20.0f});
    const float far = 1.0f - Mixer::kPanDepth;
    EXPECT_FLOAT_EQ(mixer.gain(id).left, far);
    EXPECT_FLOAT_EQ(mixer.gain(id).right, 1.0f);
    const auto out = render(mixer, 8);
    EXPECT_NEAR(out[0], far, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);

    // Turned around, the same source is on the left.
    mixer.setListener({0, 0, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(mixer.gain(id).left, 1.0f, 1e-5f);
    EXPECT_NEAR(mixer.gain(id).right, far, 1e-5f);

    // Facing it: centred.
    mixer.setListener({0, 0, 0}, glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(mixer.gain(id).left, 1.0f, 1e-5f);
    EXPECT_NEAR(mixer.gain(id).right, 1.0f, 1e-5f);
}

TEST(Resampling, HalfPitchInterpolatesBetweenSamples) {
    Mixer mixer;
    const size_t n = 1000;
    mixer.play(test::rampClip(n), {.pitch = 0.5f});
    // The cursor moves half a sample per frame, so frame 3 reads 1.5, midway between samples 1 and
    // 2, and gives 0.0015. 400 frames use only 200 of the 1000 samples, so the end of the clip
    // plays no part.
    const auto out = render(mixer, 400);
    // Within a 16-bit step of the exact ramp (each stored sample is off by at most half a step).
    for (int f = 0; f < 400; ++f) ASSERT_NEAR(out[2 * f], 0.5f * f / n, 0.5f * test::kStep) << "frame " << f;
}

TEST(Resampling, OutputRateAndPitchSetHowManyFramesAClipLasts) {
    struct Case {
        int outputRate;
        float pitch;
    };
    for (const Case c : {Case{44100, 1.0f}, Case{48000, 1.0f}, Case{48000, 2.0f}, Case{22050, 0.5f}}) {
        SCOPED_TRACE(c.outputRate);
        Mixer mixer;
        mixer.setOutputRate(c.outputRate);
        const VoiceId id = mixer.play(test::constantClip(0.25, 0.5f), {.pitch = c.pitch});
        // The slowest case lasts 0.25 / 0.5 = 0.5 s, so one second outlasts them all and the voice
        // must have ended.
        const auto out = render(mixer, c.outputRate);  // one second
        EXPECT_FALSE(mixer.isPlaying(id));
        // Each heard frame has two positive samples, hence the division by 2; past the end the
        // output is exactly 0. For 48000 at pitch 2 that makes 0.25 * 48000 / 2 = 6000 frames.
        const auto heard = std::count_if(out.begin(), out.end(), [](float x) { return x > 0.0f; }) / 2;
        EXPECT_NEAR(static_cast<double>(heard), 0.25 * c.outputRate / c.pitch, 2.0);
    }
}

TEST(Resampling, LoopInterpolatesAcrossTheSeam) {
    Mixer mixer;
    mixer.play(makeClip("two", {0.0f, 1.0f}), {.pitch = 0.5f, .loop = true});
    const auto out = render(mixer, 8);
    // Frame 3 is at cursor 1.5, past the last sample, so it blends sample 1 with sample 0 and
    // gives 0.5. The pattern repeats every four frames.
    const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f};
    for (int f = 0; f < 8; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << "frame " << f;
}

TEST(ClipSamples, AreRoundedToSixteenBitsAndClippedToFullScale) {
    struct Case {
        float in;
        int16_t kept;
    };
    const Case cases[] = {{0.0f, 0},       {1.0f, 32767},           {-1.0f, -32767},
                          {1.7f, 32767},   {-3.0f, -32767},         {0.5f, 16384},
                          {-0.25f, -8192}, {0.4f * test::kStep, 0}, {0.6f * test::kStep, 1}};
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const ClipPtr clip = makeClip("table", in);
    ASSERT_EQ(clip->samples.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(clip->samples[i], cases[i].kept) << cases[i].in;
        EXPECT_FLOAT_EQ(clip->at(i), cases[i].kept / Clip::kFullScale) << cases[i].in;
    }
    EXPECT_EQ(clip->decoded()[1], 1.0f);
}

TEST(WavFile, WritesHeaderAndSamplesOrFailsWithALogLine) {
    const test::TempDir dir;
    const std::string path = dir.file("out.wav");
    const auto clip = test::constantClip(0.01, 0.5f);
    ASSERT_TRUE(writeWav(*clip, path));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * clip->samples.size());

    takeLogLines();
    EXPECT_FALSE(writeWav(*clip, "/nonexistent-dir/x.wav"));
    EXPECT_EQ(takeLogLines().size(), 1u);
}

}  // namespace
}  // namespace sp
