// Audio-thread and per-frame costs: mixing 32 voices, building the sound bank, updating 1,000 tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/sounds/SoundBank.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweener.h"

namespace {

// 32 looping voices, half of them positional, at assorted pitches: the cost of one device callback.
void BM_Mix32Voices(benchmark::State& state) {
    sp::setLogEcho(false);
    constexpr int kVoices = 32;
    constexpr int kFrames = 1024;
    sp::SoundBank bank;
    sp::Mixer mixer(kVoices);
    mixer.setOutputRate(48000);
    const auto& names = sp::SoundBank::names();
    for (int i = 0; i < kVoices; ++i) {
        sp::PlayParams p;
        p.loop = true;
        p.pitch = 0.8f + 0.4f * static_cast<float>(i) / kVoices;
        p.volume = 0.3f;
        if (i % 2) p.spatial = sp::Spatial{{static_cast<float>(i) - 16.0f, 0.0f, -5.0f}, 2.0f, 40.0f};
        mixer.play(bank.get(names[static_cast<size_t>(i) % names.size()]), p);
    }
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    const double callbacks = static_cast<double>(state.iterations());
    state.counters["us_per_callback"] = benchmark::Counter(callbacks * 1e-6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_voice_frame"] = benchmark::Counter(callbacks * kVoices * kFrames * 1e-9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["callback_share_of_realtime_%"] = benchmark::Counter(callbacks * kFrames / 48000.0 / 100.0,
                                                                        benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}

void BM_SoundBankBuild(benchmark::State& state) {
    sp::setLogEcho(false);
    for (auto _ : state) {
        // A new bank each time, so every iteration pays for a full build.
        sp::SoundBank bank;
        bank.build();
        benchmark::DoNotOptimize(bank.get("coin"));
    }
}

void BM_TweenerUpdate1000(benchmark::State& state) {
    constexpr int kTweens = 1000;
    sp::Tweener tweener;
    std::vector<glm::vec3> targets(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        glm::vec3* t = &targets[static_cast<size_t>(i)];
        tweener.tween(t, 0, glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 3.0f), 1e9f, [t](const glm::vec3& v) { *t = v; },
                      {.ease = sp::Ease::InOutSine});
    }
    for (auto _ : state) {
        tweener.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(targets.data());
    }
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenerUpdate1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
