// Owns the mixer and its backend (the SDL device, or headless timing), moves the listener with its
// object, and mutes while the app is in the background.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/System.h"

namespace sp {

class Engine;

class AudioSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Late; }
    /// wantDevice false (headless) plays nothing but keeps every clip's timing. The device itself
    /// opens on a worker thread started at the end of the first frame: opening it (a sound
    /// server's probing, driver configuration, a hot-plug thread's join when there is no card)
    /// takes up to a few hundred milliseconds and must hold back no frame. Until a later frame
    /// takes the open device over, the mixer keeps time as it does headless.
    AudioSystem(Engine& engine, bool wantDevice);
    ~AudioSystem() override;
    static AudioSystem* of(const Engine& engine);

    void lateFrame(float dt) override;
    void paused(bool background) override;
    void sceneLoaded(int index) override;
    void endFrame() override;

    Mixer& mixer() { return mixer_; }
    bool live() const { return backend_ && backend_->live(); }
    /// The game's sound switch: off silences every source.
    void setListenerEnabled(bool on) { mixer_.setListenerEnabled(on); }
    /// Looks for the ears again at once; a listener calls it when it is switched on or off.
    void findListener();

    void add(AudioSource* s);
    void remove(AudioSource* s);

private:
    Engine& engine_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    Ref<AudioListener> listener_;
    // A listener switched off on an active object: the scene's sound is off while it stays so.
    Ref<AudioListener> switchedOff_;
    uint64_t nextSearch_ = 0;    // frame of the next scan while no listener is known
    bool deviceWanted_ = false;  // and not tried yet
    // The device being opened off the game thread: null when it did not open. Declared after the
    // mixer so it is finished (or joined) before the mixer goes.
    std::future<std::unique_ptr<SdlAudioDevice>> opening_;

    void takeOpenedDevice();
    bool stillSwitchedOff() const;
};

}  // namespace sp
