// Small clips with known shapes for the audio tests.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Clip.h"

namespace sp::test {

/// What a clip keeps of the sample value v: v rounded to 16 bits.
inline float stored(float v) { return static_cast<float>(std::lround(v * Clip::kFullScale)) / Clip::kFullScale; }
/// One 16-bit step.
inline constexpr float kStep = 1.f / Clip::kFullScale;

inline ClipPtr constantClip(double seconds, float value = 0.8f, int rate = Clip::kDefaultRate,
                            std::string name = "constant") {
    return makeClip(std::move(name), std::vector<float>(static_cast<size_t>(seconds * rate), value), rate);
}

/// Sample i holds i / n, so interpolated output shows exactly where the cursor was.
inline ClipPtr rampClip(size_t n, int rate = Clip::kDefaultRate) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(i) / static_cast<float>(n);
    return makeClip("ramp", std::move(s), rate);
}

}  // namespace sp::test
