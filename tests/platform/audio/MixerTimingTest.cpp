// Headless play state: cursors move exactly as if the sound were heard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestClips.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Seconds a voice reports playing when driven frame by frame.
double heardFor(Mixer& mixer, VoiceId id, double limit = 10.0) {
    // Steps the mixer a frame at a time without a sound device and counts until the voice is
    // reported as ended. The result is a whole number of frames, so callers must allow one frame
    // of error. The limit ends the loop for a voice that never finishes.
    HeadlessAudio audio(mixer);
    double t = 0.0;
    while (mixer.isPlaying(id) && t < limit) {
        audio.advance(kFrame);
        t += kFrame;
    }
    return t;
}

struct TimingCase {
    double length;
    float pitch;
};

class HeadlessTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(HeadlessTiming, PlaysForLengthOverPitchWithinOneFrame) {
    const auto [length, pitch] = GetParam();
    Mixer mixer;
    PlayParams p;
    p.pitch = pitch;
    const VoiceId id = mixer.play(test::constantClip(length), p);
    ASSERT_TRUE(mixer.isPlaying(id));
    // For example 1.25 s at pitch 1.5 should last about 0.833 s. The 0.01 s clip is shorter than a
    // frame: it ends in the first step and is measured as 1/60 s, still within the tolerance.
    const double expected = length / pitch;
    EXPECT_NEAR(heardFor(mixer, id), expected, kFrame);
    // A voice that ran out leaves the count by itself, with no stop() call.
    EXPECT_EQ(mixer.voiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, HeadlessTiming,
                         ::testing::Values(TimingCase{0.5, 1.0f}, TimingCase{0.5, 2.0f}, TimingCase{0.5, 0.5f},
                                           TimingCase{1.25, 1.5f}, TimingCase{0.01, 1.0f}));

TEST(HeadlessTiming, EndsExactlyAtLengthWhenAdvancedInOneStep) {
    Mixer mixer;
    const auto clip = test::constantClip(0.5);
    const VoiceId id = mixer.play(clip);
    // Stops a microsecond short of the end, less than one sample at ordinary audio rates, so a
    // cursor rounded to whole samples could end too early.
    mixer.advance(0.5 - 1e-6);
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.advance(2e-6);
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST(HeadlessTiming, TimeReportsSecondsIntoTheClipScaledByPitch) {
    Mixer mixer;
    PlayParams p;
    p.pitch = 2.0f;
    const VoiceId id = mixer.play(test::constantClip(1.0), p);
    mixer.advance(0.1);
    EXPECT_NEAR(mixer.time(id), 0.2, 1e-4);
    // A new pitch applies only from here on: 0.1 s at pitch 2 gave 0.2, and 0.1 s at pitch 1 adds
    // 0.1. The time already played is not rescaled.
    mixer.setPitch(id, 1.0f);
    mixer.advance(0.1);
    EXPECT_NEAR(mixer.time(id), 0.3, 1e-4);
}

TEST(HeadlessTiming, LoopKeepsPlayingAndTimeWraps) {
    Mixer mixer;
    PlayParams p;
    p.loop = true;
    const VoiceId id = mixer.play(test::constantClip(0.3), p);
    HeadlessAudio audio(mixer);
    for (int i = 0; i < 600; ++i) audio.advance(kFrame);
    EXPECT_TRUE(mixer.isPlaying(id));
    // 600 frames are 10 s: 33 passes of 0.3 s make 9.9, leaving 0.1.
    EXPECT_NEAR(mixer.time(id), std::fmod(600 * kFrame, 0.3), 1e-3);
    // Turning looping off lets the current pass play out, so the voice ends in less than one clip
    // length plus a frame.
    mixer.setLoop(id, false);
    EXPECT_LT(heardFor(mixer, id), 0.3 + kFrame);
}

TEST(VoiceIds, StaleIdIsHarmlessAfterItsSlotIsReused) {
    // With a single voice in the pool, the second play() has to reuse the slot of the first.
    Mixer mixer(1);
    const auto clip = test::constantClip(0.1);
    const VoiceId old = mixer.play(clip);
    mixer.advance(0.2);
    ASSERT_FALSE(mixer.isPlaying(old));

    const VoiceId fresh = mixer.play(clip);
    ASSERT_TRUE(fresh.valid());
    // The slot is the same, so the rest of the id is what tells the old voice from the new one.
    EXPECT_EQ(fresh.slot, old.slot);
    EXPECT_FALSE(mixer.isPlaying(old));
    EXPECT_EQ(mixer.time(old), 0.0);
    // None of these may reach the voice now in that slot. A leak would show below as a stopped
    // voice, a gain of 0, or a time of 0.2 instead of 0.05.
    mixer.stop(old);
    mixer.setVolume(old, 0.0f);
    mixer.setPitch(old, 4.0f);
    EXPECT_TRUE(mixer.isPlaying(fresh));
    EXPECT_EQ(mixer.gain(fresh).left, 1.0f);
    mixer.advance(0.05);
    EXPECT_NEAR(mixer.time(fresh), 0.05, 1e-4);

    // A default id and one whose slot lies outside the pool are accepted and ignored too.
    const VoiceId never{};
    EXPECT_FALSE(mixer.isPlaying(never));
    mixer.stop(never);
    mixer.stop(VoiceId{99, 1});
}

TEST(VoiceIds, StopEndsOnlyThatVoice) {
    Mixer mixer;
    const auto clip = test::constantClip(1.0);
    // Both voices share a clip, so stopping has to go by id and not by clip.
    const VoiceId a = mixer.play(clip);
    const VoiceId b = mixer.play(clip);
    mixer.stop(a);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    EXPECT_EQ(mixer.voiceCount(), 1);
    mixer.stopAll();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(VoiceStealing, FullPoolStealsTheOldestOneShot) {
    Mixer mixer(4);
    const auto clip = test::constantClip(1.0);
    PlayParams looped;
    looped.loop = true;
    const VoiceId music = mixer.play(clip, looped);  // oldest of all, but not a one-shot
    std::vector<VoiceId> shots;
    for (int i = 0; i < 3; ++i) {
        shots.push_back(mixer.playOneShot(clip));
        // Moves time on between shots so that their ages differ and "oldest" has one answer.
        mixer.advance(0.01);
    }
    // The pool is full with the loop and three shots. The new sound takes the place of shots[0],
    // and the count stays at 4.
    const VoiceId extra = mixer.playOneShot(clip);
    ASSERT_TRUE(extra.valid());
    EXPECT_TRUE(mixer.isPlaying(extra));
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_FALSE(mixer.isPlaying(shots[0]));
    EXPECT_TRUE(mixer.isPlaying(shots[1]));
    EXPECT_TRUE(mixer.isPlaying(shots[2]));
    EXPECT_EQ(mixer.voiceCount(), 4);
}

TEST(VoiceStealing, PoolOfHeldVoicesRefusesWithOneWarning) {
    Mixer mixer(2);
    const auto clip = test::constantClip(1.0);
    PlayParams looped;
    looped.loop = true;
    const VoiceId a = mixer.play(clip, looped);
    const VoiceId b = mixer.play(clip, looped);
    takeLogLines();
    // Both slots hold looping voices, which are not given up for a one-shot. Each attempt returns
    // an invalid id, but the warning is logged once, not 50 times.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(mixer.playOneShot(clip).valid());
    EXPECT_EQ(takeLogLines().size(), 1u);
    EXPECT_TRUE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
}

TEST(BadInput, NullOrEmptyClipsAndWildValuesAreLoggedNotPlayed) {
    Mixer mixer;
    takeLogLines();
    EXPECT_FALSE(mixer.play(nullptr).valid());
    EXPECT_FALSE(mixer.play(makeClip("empty", {})).valid());
    EXPECT_EQ(takeLogLines().size(), 2u);

    // Unlike a missing clip, bad parameters do not prevent playing: each logs a line and the voice
    // starts anyway, with the NaN volume giving a gain of 0.
    PlayParams p;
    p.pitch = -1.0f;
    p.volume = std::numeric_limits<float>::quiet_NaN();
    const VoiceId id = mixer.play(test::constantClip(0.2), p);
    ASSERT_TRUE(id.valid());
    EXPECT_EQ(takeLogLines().size(), 2u);
    EXPECT_EQ(mixer.gain(id).left, 0.0f);
    // Both steps are logged and leave the voice playing; an infinite step that was carried out
    // would have run past the end of this 0.2 s clip.
    mixer.advance(-1.0);
    mixer.advance(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_EQ(takeLogLines().size(), 2u);
}

}  // namespace
}  // namespace sp
