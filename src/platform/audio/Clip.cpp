/*
 * Converts float samples to shared 16-bit clips, back to floats, and out to a WAV file. The writer
 * emits a 44-byte header followed by the samples, low byte first whatever the host's byte order.
 */
#include "platform/audio/Clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/engine/Log.h"

namespace sp {

ClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0) {
        logWarning("audio: clip '", name, "' has sample rate ", sampleRate, "; using ", Clip::kDefaultRate);
        sampleRate = Clip::kDefaultRate;
    }
    auto clip = std::make_shared<Clip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), clip->samples.begin(), [](float s) {
        // Clamping first keeps the product within 32767 either way, so it fits int16_t: 0.5 gives
        // 16383.5, which rounds to 16384, and -2 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * Clip::kFullScale));
    });
    return clip;
}

std::vector<float> Clip::decoded() const {
    std::vector<float> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = at(i);
    return out;
}

namespace {
void put16(std::ostream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ostream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const Clip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        logError("audio: cannot write '", path, "'");
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes plus the data, so three
    // samples give 42.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, at two bytes per mono sample: 44100 Hz gives 88200. The next two fields
    // are bytes per frame and bits per sample.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : clip.samples) put16(out, static_cast<uint16_t>(s));
    if (!out) {
        logError("audio: writing '", path, "' failed");
        return false;
    }
    return true;
}

}  // namespace sp
