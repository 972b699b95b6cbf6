#include "platform/audio/scene/AudioSystem.h"

#include <SDL_thread.h>

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sp {

AudioSystem::AudioSystem(Engine& engine, bool wantDevice)
    : engine_(engine), backend_(openAudioBackend(mixer_, false)), deviceWanted_(wantDevice) {}

AudioSystem::~AudioSystem() {
    if (opening_.valid()) opening_.wait();
    backend_.reset();
}

AudioSystem* AudioSystem::of(const Engine& engine) { return engine.system<AudioSystem>(); }

void AudioSystem::add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::findListener() {
    listener_ = nullptr;
    switchedOff_ = nullptr;
    for (AudioListener* l : engine_.findObjectsOfType<AudioListener>()) {
        if (l->enabled()) {
            listener_ = l;
            break;
        }
        if (!switchedOff_) switchedOff_ = l;
    }
    // A scene with no listener at all (a menu) is heard; one whose listener is switched off is not.
    mixer_.setListenerEnabled(listener_ || !switchedOff_);
}

bool AudioSystem::stillSwitchedOff() const {
    const AudioListener* l = switchedOff_.get();
    return l && !l->enabled() && l->object().activeInHierarchy();
}

void AudioSystem::lateFrame(float) {
    // Look for the ears when they are gone or switched off, but not every frame of a scene that
    // has none (a menu): a scan touches every component.
    const bool lost = listener_ ? !listener_->isActiveAndEnabled() : !mixer_.listenerEnabled() && !stillSwitchedOff();
    if (lost || (!listener_ && engine_.time().frameCount >= nextSearch_)) {
        findListener();
        nextSearch_ = engine_.time().frameCount + 30;
    }
    if (AudioListener* l = listener_.get()) mixer_.setListener(l->transform().position(), l->transform().rotation());
    for (AudioSource* s : sources_)
        if (s->alive()) s->sync(mixer_);
    takeOpenedDevice();
    // Sound runs on real time: a paused game (time scale 0) still finishes its clicks.
    backend_->advance(engine_.time().unscaledDeltaTime);
}

void AudioSystem::paused(bool background) { mixer_.setMuted(background); }

void AudioSystem::sceneLoaded(int) {
    // Before the new scene's first frame, so a scene whose sound is off never sounds.
    findListener();
    nextSearch_ = 0;
}

void AudioSystem::endFrame() {
    if (!deviceWanted_) return;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the device opens on the page's own thread, in a few
    // milliseconds the page would otherwise wait for before it shows the first frame.
    if (engine_.time().frameCount < 2) return;
    deviceWanted_ = false;
    backend_ = openAudioBackend(mixer_, true);
    return;
#endif
    deviceWanted_ = false;
    // The device pulls from the mixer only once started, and takeOpenedDevice starts it on the game
    // thread just before that frame's advance stops moving the headless clock: no time counts twice.
    opening_ = std::async(std::launch::async, [mixer = &mixer_]() -> std::unique_ptr<SdlAudioDevice> {
        // SDL frees its per-thread storage (the error text) only for threads it started itself.
        struct ReleaseSdlThreadStorage {
            ~ReleaseSdlThreadStorage() { SDL_TLSCleanup(); }
        } release;
        auto device = std::make_unique<SdlAudioDevice>(*mixer, AudioDeviceOptions{.startPaused = true});
        if (!device->opened()) return nullptr;
        return device;
    });
}

void AudioSystem::takeOpenedDevice() {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::unique_ptr<SdlAudioDevice> device = opening_.get();
    if (!device) return;  // stays headless; the device logged why
    device->start();
    backend_ = std::move(device);
}

}  // namespace sp
