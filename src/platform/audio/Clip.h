// A decoded or synthesised sound: mono float samples, shared read-only between voices.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sp {

struct Clip {
    static constexpr int kDefaultRate = 44100;

    std::string name;
    /// Samples per second of `samples`.
    int sampleRate = kDefaultRate;
    /// Mono, nominally in [-1, 1].
    std::vector<float> samples;

    /// Seconds at pitch 1.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

using ClipPtr = std::shared_ptr<const Clip>;

/// Wraps samples into a shared clip; a rate of 0 or less is logged and replaced by the default.
ClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate = Clip::kDefaultRate);

/// Writes 16-bit mono PCM; false (and a log line) when the file cannot be written.
bool writeWav(const Clip& clip, const std::string& path);

}  // namespace sp
