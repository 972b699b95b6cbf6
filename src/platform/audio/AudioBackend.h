// Where mixed samples go. The engine calls advance() once per frame whichever backend is active.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace sp {

class AudioBackend {
public:
    explicit AudioBackend(Mixer& mixer) : mixer_(mixer) {}
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// Called once per frame with the real (unscaled) seconds since the last frame. Moves the voices
    /// when no device pulls samples, so play state stays the same with or without sound.
    virtual void advance(double seconds) = 0;
    /// True while a device thread pulls samples from the mixer.
    virtual bool live() const = 0;
    virtual std::string name() const = 0;

    Mixer& mixer() { return mixer_; }

protected:
    Mixer& mixer_;
};

/// Plays nothing; every voice's cursor moves exactly as if it were heard. Deterministic.
class HeadlessAudio final : public AudioBackend {
public:
    using AudioBackend::AudioBackend;
    void advance(double seconds) override { mixer_.advance(seconds); }
    bool live() const override { return false; }
    std::string name() const override { return "headless"; }
};

/// The SDL device when one opens, otherwise headless (with a log line). The mixer must outlive it.
std::unique_ptr<AudioBackend> openAudioBackend(Mixer& mixer, bool wantDevice);

}  // namespace sp
