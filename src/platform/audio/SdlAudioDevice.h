// SDL2 output device: its callback pulls Mixer::mix on SDL's audio thread.
#pragma once

#include <cstdint>

#include "platform/audio/AudioBackend.h"

namespace sp {

struct AudioDeviceOptions {
    /// Requested rate; the device may pick another and the mixer follows it.
    int sampleRate = 48000;
    /// Frames per callback; smaller is lower latency, more wake-ups.
    int bufferFrames = 1024;
    /// Open but silent until start(): for a device opened off the game thread, which keeps the
    /// mixer's time itself until it hands over.
    bool startPaused = false;
};

class SdlAudioDevice final : public AudioBackend {
public:
    /// Opens and starts the device; on failure logs why and behaves as HeadlessAudio. Any thread.
    explicit SdlAudioDevice(Mixer& mixer, AudioDeviceOptions options = {});
    ~SdlAudioDevice() override;

    /// Starts pulling samples from the mixer (a device opened with startPaused).
    void start();

    void advance(double seconds) override;
    bool live() const override { return started_; }
    /// The device is open (it may not have started yet).
    bool opened() const { return device_ != 0; }
    std::string name() const override;
    /// Frames per second the device runs at; 0 when it did not open.
    int sampleRate() const { return rate_; }

private:
    static void callback(void* user, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    int rate_ = 0;
    bool subsystem_ = false;
    bool started_ = false;
};

}  // namespace sp
