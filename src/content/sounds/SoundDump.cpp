// Development tool: writes every bank clip as a WAV and prints its levels.
//   sp_sound_dump [directory]   (default: <temp>/strikepoint_sounds)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "content/sounds/SoundBank.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "strikepoint_sounds";
    std::error_code ec;
    fs::create_directories(dir, ec);
    sp::SoundBank bank;
    bank.build();
    std::printf("%-15s %7s %8s %8s %9s %9s %9s %7s %7s\n", "clip", "seconds", "peak_dB", "rms_dB", "dc", "first", "last",
                "t-20dB", "t-40dB");
    for (const std::string& name : sp::SoundBank::names()) {
        const auto clip = bank.get(name);
        const std::vector<float> samples = clip->decoded();
        float peak = 0.0f;
        double sum = 0.0, sq = 0.0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
            sum += s;
            sq += static_cast<double>(s) * s;
        }
        const double n = static_cast<double>(samples.size());
        // Last moment the level is above -20 / -40 dB of the peak: how long the sound reads as present.
        double t20 = 0.0, t40 = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float a = std::abs(samples[i]);
            if (a > peak * 0.1f) t20 = static_cast<double>(i) / clip->sampleRate;
            if (a > peak * 0.01f) t40 = static_cast<double>(i) / clip->sampleRate;
        }
        std::printf("%-15s %7.3f %8.2f %8.2f %9.2e %9.2e %9.2e %7.3f %7.3f\n", name.c_str(), clip->length(),
                    20.0 * std::log10(peak), 10.0 * std::log10(sq / n), sum / n, samples.front(), samples.back(), t20,
                    t40);
        sp::writeWav(*clip, (dir / (name + ".wav")).string());
    }
    std::printf("built in %.1f ms; files in %s\n", bank.buildSeconds() * 1000.0, dir.c_str());
    return 0;
}
