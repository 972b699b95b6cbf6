#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sounds/Synth_internal.h"

namespace sp::synth {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

void grow(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0f);
}

// Attack ramp, exponential decay, and a raised-cosine taper over the last quarter so a hit that
// is cut short still dies away instead of stopping on a step.
float envelope(float t, float length, float attack, float decay) {
    // The ramp reaches 1 at t = attack, where the exponential starts from 1, so the two join
    // without a step. An attack of 0 skips the division, and the floor on decay prevents another
    // by zero.
    float e = t < attack ? t / attack : std::exp(-(t - attack) / std::max(decay, 1e-4f));
    // A 0.04 s hit tapers over its last 0.01 s: at t = 0.035 the tail is 0.005 and the factor 0.5.
    // The 2 ms floor keeps very short hits from ending in a click.
    const float taper = std::max(0.002f, 0.25f * length);
    const float tail = length - t;
    if (tail < taper) e *= 0.5f - 0.5f * std::cos(kPi * std::max(tail, 0.0f) / taper);
    return e;
}

float oscillator(Wave wave, float phase, float freq) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Wave::Square: return std::tanh(4.0f * std::sin(kTwoPi * phase)) / std::tanh(4.0f);
        case Wave::Saw: {
            // A handful of harmonics below Nyquist: bright without aliasing hiss.
            const int harmonics = std::clamp(static_cast<int>(0.45f * kRate / std::max(freq, 1.0f)), 1, 8);
            float s = 0.0f;
            for (int k = 1; k <= harmonics; ++k) s += std::sin(kTwoPi * phase * k) / k;
            return s * (2.0f / kPi);
        }
    }
    return 0.0f;
}

}  // namespace

// Takes one draw per sample from rng, so changing a hit's length also changes the noise of every
// later hit that shares the generator. The envelope comes after the filter so that the filter's
// ringing is faded too.
void add(Buffer& out, const NoiseHit& hit, Rng& rng) {
    const size_t n = samples(hit.length);
    Buffer layer(n);
    for (float& x : layer) x = rng.bipolar();
    filter(layer, hit.filter, hit.f0, hit.f1, hit.q);
    for (size_t i = 0; i < n; ++i)
        layer[i] *= hit.gain * envelope(static_cast<float>(i) / kRate, hit.length, hit.attack, hit.decay);
    add(out, layer, 1.0f, hit.start);
}

void add(Buffer& out, const ToneHit& hit) {
    const size_t n = samples(hit.length);
    const size_t off = samples(hit.start);
    grow(out, off + n);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float f = hit.glide > 0.0f ? hit.f1 + (hit.f0 - hit.f1) * std::exp(-t / hit.glide) : hit.f0;
        if (hit.vibrato > 0.0f) f *= 1.0f + hit.vibrato * std::sin(kTwoPi * hit.vibratoHz * t);
        out[off + i] += hit.gain * envelope(t, hit.length, hit.attack, hit.decay) * oscillator(hit.wave, phase, f);
        phase += f / kRate;
        phase -= std::floor(phase);
    }
}

void add(Buffer& out, const Buffer& layer, float gain, float start) {
    const size_t off = samples(start);
    grow(out, off + layer.size());
    for (size_t i = 0; i < layer.size(); ++i) out[off + i] += layer[i] * gain;
}

void filter(Buffer& b, Filter mode, float f0, float f1, float q) {
    // Trapezoidal state-variable filter: stable at any cutoff, cheap to sweep.
    const size_t n = b.size();
    if (n == 0) return;
    const float k = 1.0f / std::max(q, 0.05f);
    const float nyquistSafe = 0.45f * kRate;
    // Both cutoffs must be positive for the logarithm, and must stay below half the rate, where
    // the tangent below blows up.
    f0 = std::clamp(f0, 10.0f, nyquistSafe);
    f1 = std::clamp(f1, 10.0f, nyquistSafe);
    const float ratio = std::log(f1 / f0);
    float ic1 = 0.0f, ic2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // The tangent is costly, so the coefficients are refreshed every 16 samples, about 0.36
        // ms. The glide is even in octaves: from 350 to 1400 Hz it passes 700 halfway.
        if (i % 16 == 0) {
            const float f = f0 * std::exp(ratio * static_cast<float>(i) / static_cast<float>(n));
            const float g = std::tan(kPi * f / kRate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v0 = b[i];
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        // The band output isn't scaled by k, so its gain at the cutoff is about q; a higher q is
        // louder as well as narrower.
        b[i] = mode == Filter::Low ? v2 : mode == Filter::Band ? v1 : v0 - k * v1 - v2;
    }
}

void saturate(Buffer& b, float drive) {
    if (drive <= 0.0f) return;
    normalise(b, 1.0f);
    // Maps a sample of 1 back to 1. With drive 2, quiet samples gain about 2.07 times, which is
    // where the thickness comes from.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) * norm;
}

void reverb(Buffer& b, float mix, float seconds, float damping, uint64_t seed) {
    if (b.empty() || seconds <= 0.0f) return;
    const size_t dry = b.size();
    b.resize(dry + samples(seconds), 0.0f);
    Rng rng(seed);
    const float combMs[] = {31.3f, 36.7f, 40.9f, 45.1f, 49.9f};
    Buffer wet(b.size(), 0.0f);
    for (float ms : combMs) {
        const size_t d = std::max<size_t>(1, samples(ms * rng.range(0.97f, 1.03f) / 1000.0f));
        // Each pass loses 60 dB times d / (kRate * seconds). A 40 ms line with a 0.4 s tail gets
        // about 0.5, and ten passes bring it down 60 dB.
        const float fb = std::pow(10.0f, -3.0f * static_cast<float>(d) / (kRate * seconds));
        Buffer line(d, 0.0f);
        float lp = 0.0f;
        size_t pos = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float y = line[pos];
            // The low-pass sits inside the loop, so highs lose a little more on each pass and fade
            // before the lows.
            lp = y * (1.0f - damping) + lp * damping;
            line[pos] = (i < dry ? b[i] : 0.0f) + lp * fb;
            wet[i] += y;
            pos = pos + 1 == d ? 0 : pos + 1;
        }
    }
    // These two all-pass stages run in series on the summed combs, smearing distinct echoes
    // without colouring the spectrum.
    for (const float ms : {5.3f, 1.9f}) {
        const size_t d = std::max<size_t>(1, samples(ms / 1000.0f));
        Buffer line(d, 0.0f);
        size_t pos = 0;
        constexpr float g = 0.6f;
        for (float& x : wet) {
            const float delayed = line[pos];
            const float in = x + g * delayed;
            line[pos] = in;
            x = delayed - g * in;
            pos = pos + 1 == d ? 0 : pos + 1;
        }
    }
    const float wetGain = mix / static_cast<float>(std::size(combMs));
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * wetGain;
}

// Samples outside the window become zero, so anything mixed beyond it is silenced.
void swell(Buffer& b, float start, float length) {
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = (static_cast<float>(i) / kRate - start) / length;
        const float w = u <= 0.0f || u >= 1.0f ? 0.0f : std::sin(kPi * u);
        b[i] *= w * w;
    }
}

void tremolo(Buffer& b, float hz, float depth) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= 1.0f + depth * std::sin(kTwoPi * hz * static_cast<float>(i) / kRate);
}

namespace {

// The mean is taken after the high-pass because a filtered clip of finite length can still carry a
// small offset.
void removeDc(Buffer& b) {
    // One-pole high-pass near 20 Hz, then the remaining mean.
    const float rc = 1.0f / (kTwoPi * 20.0f);
    const float a = rc / (rc + 1.0f / kRate);
    float prevX = 0.0f, y = 0.0f;
    for (float& x : b) {
        y = a * (y + x - prevX);
        prevX = x;
        x = y;
    }
    double sum = 0.0;
    for (float x : b) sum += x;
    const auto mean = static_cast<float>(sum / std::max<size_t>(b.size(), 1));
    for (float& x : b) x -= mean;
}

}  // namespace

void normalise(Buffer& b, float peak) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::abs(x));
    if (p <= 0.0f) return;
    const float g = peak / p;
    for (float& x : b) x *= g;
}

void finish(Buffer& b, float peak, float fadeIn, float fadeOut) {
    removeDc(b);
    // Drop the inaudible end of decays (below -70 dB of the peak) so voices free up sooner.
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::abs(x));
    size_t last = b.size();
    while (last > 0 && std::abs(b[last - 1]) < p * 3e-4f) --last;
    b.resize(std::min(b.size(), last + samples(fadeOut)));

    const size_t in = std::min(samples(fadeIn), b.size() / 2);
    const size_t out = std::min(samples(fadeOut), b.size() / 2);
    for (size_t i = 0; i < in; ++i) b[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / out);
    normalise(b, peak);
}

// The loop's first sample becomes the old b[n], the natural successor of b[n - 1], so playback
// wraps without a jump. A 1.2 s buffer with 0.2 s overlap gives a 1 s loop.
void finishLoop(Buffer& b, float peak, float overlap) {
    const size_t x = std::min(samples(overlap), b.size() / 3);
    const size_t n = b.size() - x;
    // Equal-power: the two ends are uncorrelated noise, so keep loudness constant through the seam.
    for (size_t i = 0; i < x; ++i) {
        const float w = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(x);
        b[i] = b[i] * std::sin(w) + b[n + i] * std::cos(w);
    }
    b.resize(n);
    // Subtracting a constant leaves both ends of the seam matched; the high-pass used by finish
    // starts from rest and would treat them differently.
    double sum = 0.0;
    for (float v : b) sum += v;
    const auto mean = static_cast<float>(sum / std::max<size_t>(n, 1));
    for (float& v : b) v -= mean;
    normalise(b, peak);
}

}  // namespace sp::synth
