// Every bank clip is usable as shipped: present, audible, below full scale, centred, click-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "content/sounds/SoundBank.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

const char* const kGameNames[] = {"shot_pistol",    "shot_smg",    "shot_shotgun", "shot_rifle",  "shot_assault",
                                  "shot_sniper",    "shot_rocket", "reload",       "ui_click",    "explosion1",
                                  "explosion2",     "explosion3",  "impact1",      "impact2",     "impact3",
                                  "headshot",       "robot_shot",  "pickup",       "full_health", "grenade_throw",
                                  "grenade_bounce", "footstep",    "empty_click",  "rocket_fly",  "coin"};

// Shared by the tests of one process and created on first use, so a clip built for one test is
// reused by the next.
SoundBank& bank() {
    static SoundBank b;
    return b;
}

struct Levels {
    float peak = 0.0f;
    double mean = 0.0;
    double rms = 0.0;
};

// Takes peak, mean and RMS in one pass, summing in double so that long clips lose little
// precision. The samples 0.5 and -0.5 give peak 0.5, mean 0 and RMS 0.5. The input must not be
// empty, since both averages divide by its size.
Levels measure(const std::vector<float>& s) {
    Levels l;
    double sum = 0.0, sq = 0.0;
    for (float x : s) {
        l.peak = std::max(l.peak, std::abs(x));
        sum += x;
        sq += static_cast<double>(x) * x;
    }
    l.mean = sum / static_cast<double>(s.size());
    l.rms = std::sqrt(sq / static_cast<double>(s.size()));
    return l;
}

// Covers from up to but not including to, which must not exceed the size. An empty range gives 0.
float peakOf(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(SoundBank, KnowsEveryNameTheGameUses) {
    for (const char* name : kGameNames) {
        EXPECT_NE(std::find(SoundBank::names().begin(), SoundBank::names().end(), name), SoundBank::names().end())
            << name;
    }
    EXPECT_EQ(SoundBank::names().size(), std::size(kGameNames));
}

class EachClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EachClip, IsAudibleBelowFullScaleAndCentred) {
    const ClipPtr clip = bank().get(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, GetParam());
    EXPECT_EQ(clip->sampleRate, Clip::kDefaultRate);
    EXPECT_GT(clip->length(), 0.02);
    EXPECT_LT(clip->length(), 4.0);
    const Levels l = measure(clip->decoded());
    EXPECT_LT(l.peak, 1.0f);
    EXPECT_GT(l.peak, 0.3f);
    EXPECT_GT(l.rms, 0.01);  // above -40 dBFS over the whole clip
    // A mean away from zero is a constant offset, which uses up headroom and can thump when the
    // clip starts or stops.
    EXPECT_LT(std::abs(l.mean), 1e-3);
}

TEST_P(EachClip, EndsDoNotClick) {
    const ClipPtr clip = bank().get(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float> s = clip->decoded();
    const size_t edge = 8;  // 0.18 ms
    if (SoundBank::loops(GetParam())) {
        // A loop's ends meet each other: the seam must be no bigger a step than the clip's own steps.
        double stepSq = 0.0;
        // Finds the typical jump between neighbouring samples. With an RMS step of 0.02, the jump
        // from the last sample back to the first must stay below 0.08.
        for (size_t i = 1; i < s.size(); ++i) stepSq += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        const double stepRms = std::sqrt(stepSq / static_cast<double>(s.size() - 1));
        EXPECT_LT(std::abs(s.front() - s.back()), 4.0 * stepRms);
        return;
    }
    // A one-shot starts from and returns to silence, so its outermost samples must be exactly
    // zero.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    const float peak = measure(s).peak;
    // The limit scales with the clip's own loudness: a peak of 0.8 allows less than 0.04 within
    // the first and last eight samples.
    EXPECT_LT(peakOf(s, 0, edge), 0.05f * peak);
    EXPECT_LT(peakOf(s, s.size() - edge, s.size()), 0.05f * peak);
}

INSTANTIATE_TEST_SUITE_P(Bank, EachClip, ::testing::ValuesIn(SoundBank::names()),
                         [](const auto& info) { return info.param; });

TEST(SoundBank, SameSamplesEveryBuild) {
    SoundBank other;
    for (const std::string& name : SoundBank::names()) {
        const ClipPtr a = bank().get(name);
        const ClipPtr b = other.get(name);
        ASSERT_TRUE(a && b);
        // Exact equality, with no tolerance: a second bank must reproduce every sample.
        EXPECT_TRUE(a->samples == b->samples) << name;
    }
}

TEST(SoundBank, ClipsDifferFromEachOther) {
    // Catches a recipe wired to the wrong name or two variants built from one seed.
    const auto& names = SoundBank::names();
    // Starting j after i compares each pair once and never a clip with itself; 25 names make 300
    // pairs.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(bank().get(names[i])->samples == bank().get(names[j])->samples)
                << names[i] << " vs " << names[j];
}

TEST(SoundBank, BuildsOnlyTheClipAskedForAndSharesIt) {
    SoundBank fresh;
    EXPECT_FALSE(fresh.built());
    EXPECT_EQ(fresh.buildSeconds(), 0.0);
    const ClipPtr a = fresh.get("coin");
    EXPECT_EQ(fresh.builtCount(), 1u);
    EXPECT_FALSE(fresh.built());
    EXPECT_GT(fresh.buildSeconds(), 0.0);
    // Compares pointers, so the second request must return the same clip object and not an equal
    // copy.
    EXPECT_EQ(fresh.get("coin"), a);
    EXPECT_EQ(fresh.get("nope"), nullptr);
    EXPECT_EQ(fresh.builtCount(), 1u);
    // A later full build keeps the clip already handed out.
    fresh.build();
    EXPECT_TRUE(fresh.built());
    EXPECT_EQ(fresh.get("coin"), a);
}

TEST(SoundBank, PrefetchBuildsTheRestOnAWorkerWithTheSameSamples) {
    SoundBank fresh;
    const ClipPtr asked = fresh.get("explosion2");
    fresh.prefetch();
    // A repeated call, possibly while the first worker is still busy, must do no harm; the final
    // count shows that nothing was added twice.
    fresh.prefetch();
    // get() meets the worker halfway: it waits for the one clip it needs, never builds it twice.
    for (const std::string& name : SoundBank::names()) {
        const ClipPtr c = fresh.get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->samples, bank().get(name)->samples) << name;
    }
    EXPECT_EQ(fresh.get("explosion2"), asked);
    EXPECT_TRUE(fresh.built());
    EXPECT_EQ(fresh.builtCount(), SoundBank::names().size());
}

TEST(SoundBank, PrefetchOfNamedClipsBuildsThoseAndNoOthers) {
    SoundBank fresh;
    takeLogLines();
    fresh.prefetch({"footstep", "no_such_clip", "impact2"});
    const auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_clip"), std::string::npos);
    // The worker gets there on its own; nobody asks for the clips meanwhile.
    for (int i = 0; i < 1000 && fresh.builtCount() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fresh.builtCount(), 2u);
    fresh.prefetch({"impact2", "coin"});  // one built, one new: a second worker takes the new one
    EXPECT_EQ(fresh.get("coin")->samples, bank().get("coin")->samples);
    EXPECT_EQ(fresh.get("impact2")->samples, bank().get("impact2")->samples);
    EXPECT_EQ(fresh.builtCount(), 3u);
}

TEST(SoundBank, UnknownNameWarnsOnceAndReturnsNull) {
    SoundBank fresh;
    fresh.build();
    takeLogLines();
    EXPECT_EQ(fresh.get("shot_laser"), nullptr);
    EXPECT_EQ(fresh.get("shot_laser"), nullptr);
    const auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("shot_laser"), std::string::npos);
    EXPECT_EQ(fresh.get(""), nullptr);
    // The empty name is warned about separately from "shot_laser", because the once-only rule goes
    // by name.
    EXPECT_EQ(takeLogLines().size(), 1u);
    EXPECT_NE(fresh.get("footstep"), nullptr);
}

}  // namespace
}  // namespace sp
