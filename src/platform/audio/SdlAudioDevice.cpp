#include "platform/audio/SdlAudioDevice.h"

#include <cstring>

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/engine/SdlSubsystems.h"

namespace sp {

SdlAudioDevice::SdlAudioDevice(Mixer& mixer, AudioDeviceOptions options) : AudioBackend(mixer) {
    {
        std::lock_guard lock(sdlSubsystemMutex());
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!subsystem_) {
        logWarning("audio: no audio subsystem (", SDL_GetError(), "); running without sound");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = options.sampleRate > 0 ? options.sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.bufferFrames > 0 && options.bufferFrames <= 8192 ? options.bufferFrames
                                                                                                : 1024);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Format and channel count are converted by SDL if the hardware differs; only the rate may change.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        logWarning("audio: no audio device (", SDL_GetError(), "); running without sound");
        std::lock_guard lock(sdlSubsystemMutex());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    rate_ = got.freq;
    mixer_.setOutputRate(rate_);
    logInfo("audio: ", SDL_GetCurrentAudioDriver(), " device at ", rate_, " Hz, ", got.samples, " frames");
    if (!options.startPaused) start();
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first, as the callback uses the mixer and the device needs the subsystem.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    if (subsystem_) {
        std::lock_guard lock(sdlSubsystemMutex());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::start() {
    if (device_ == 0 || started_) return;
    // SDL opens devices paused, so this is set before the callback can begin pulling.
    started_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::advance(double seconds) {
    if (!started_) mixer_.advance(seconds);
}

std::string SdlAudioDevice::name() const {
    if (device_ == 0) return "headless (no device)";
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("sdl ") + (driver ? driver : "?");
}

void SdlAudioDevice::callback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // A stereo frame is 8 bytes, so 8192 bytes hold 1024 frames; bytes short of a whole frame are
    // zeroed below.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
    const int rest = bytes - frames * static_cast<int>(2 * sizeof(float));
    if (rest > 0) std::memset(stream + bytes - rest, 0, static_cast<size_t>(rest));
}

std::unique_ptr<AudioBackend> openAudioBackend(Mixer& mixer, bool wantDevice) {
    if (!wantDevice) return std::make_unique<HeadlessAudio>(mixer);
    auto device = std::make_unique<SdlAudioDevice>(mixer);
    // Default options start the device at once, so not being live means that it failed to open.
    if (device->live()) return device;
    device.reset();
    return std::make_unique<HeadlessAudio>(mixer);
}

}  // namespace sp
