// A decoded or synthesised sound: mono 16-bit samples, shared read-only between voices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sp {

struct Clip {
    static constexpr int kDefaultRate = 44100;

    std::string name;
    /// Samples per second of `samples`.
    int sampleRate = kDefaultRate;
    /// Full scale of `samples`: a sample s stands for s / kFullScale.
    static constexpr float kFullScale = 32767.f;
    /// Mono; 16 bits are all a mix needs, at half the memory of floats.
    std::vector<int16_t> samples;

    /// Sample i in [-1, 1].
    float at(size_t i) const { return static_cast<float>(samples[i]) * (1.f / kFullScale); }
    /// Every sample in [-1, 1].
    std::vector<float> decoded() const;
    /// Seconds at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

using ClipPtr = std::shared_ptr<const Clip>;

/// Wraps samples (nominally in [-1, 1]; beyond is clipped) into a shared clip, rounded to 16 bits;
/// a rate of 0 or less is logged and replaced by the default.
ClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate = Clip::kDefaultRate);

/// Writes 16-bit mono PCM; false (and a log line) when the file cannot be written.
bool writeWav(const Clip& clip, const std::string& path);

}  // namespace sp
