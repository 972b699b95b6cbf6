// Small DSP kit for the sound bank: noise, filters, envelopes, oscillators, a short reverb.
// Everything runs at one rate and is deterministic for a given seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sp::synth {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline size_t samples(float seconds) { return seconds > 0.0f ? static_cast<size_t>(seconds * kRate) : 0; }

/// xorshift64*: fast, and the same stream on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    /// Uniform in [-1, 1).
    float bipolar() { return unit() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

enum class Filter { Low, Band, High };
enum class Wave { Sine, Triangle, Square, Saw };

/// A filtered noise burst; cutoff glides exponentially from f0 to f1 over the burst.
struct NoiseHit {
    float start = 0.0f;  ///< seconds into the buffer
    float length = 0.1f;
    float attack = 0.0005f;
    float decay = 0.02f;  ///< exponential time constant, seconds
    Filter filter = Filter::Band;
    float f0 = 1000.0f, f1 = 1000.0f;
    float q = 0.7f;
    float gain = 1.0f;
};

/// A tone with an exponential pitch glide from f0 towards f1 (time constant `glide`).
struct ToneHit {
    float start = 0.0f;
    float length = 0.1f;
    float attack = 0.0005f;
    float decay = 0.05f;
    float f0 = 440.0f, f1 = 440.0f;
    float glide = 0.05f;
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    /// Vibrato depth as a fraction of the frequency, at `vibratoHz`.
    float vibrato = 0.0f;
    float vibratoHz = 0.0f;
};

/// Mixes into `out`, growing it when the hit runs past the end.
void add(Buffer& out, const NoiseHit& hit, Rng& rng);
void add(Buffer& out, const ToneHit& hit);
void add(Buffer& out, const Buffer& layer, float gain, float start = 0.0f);

/// Resonant state-variable filter; cutoff glides exponentially from f0 to f1 across the buffer.
void filter(Buffer& b, Filter mode, float f0, float f1, float q = 0.7f);
/// Soft clipping after scaling the peak to 1, so `drive` alone sets how hard (2..3 thickens a shot).
void saturate(Buffer& b, float drive);
/// Scales so the largest magnitude is `peak`; silence stays silence.
void normalise(Buffer& b, float peak);
/// A few damped feedback delays and diffusers; `mix` of wet added on top of the dry signal.
/// Pads the buffer with silence first so the tail is not cut.
void reverb(Buffer& b, float mix, float seconds, float damping, uint64_t seed);
/// Multiplies by a rise-then-fall window (sin^2) between `start` and `start + length`.
void swell(Buffer& b, float start, float length);
/// Multiplies by 1 + depth * sin(2 pi hz t).
void tremolo(Buffer& b, float hz, float depth);

/// Clip-ready: DC removed, peak normalised to `peak`, raised-cosine fades at both ends.
void finish(Buffer& b, float peak, float fadeIn = 0.0015f, float fadeOut = 0.01f);
/// Loop-ready: the last `overlap` seconds are cross-faded into the start, then DC and peak as above.
void finishLoop(Buffer& b, float peak, float overlap);

}  // namespace sp::synth
