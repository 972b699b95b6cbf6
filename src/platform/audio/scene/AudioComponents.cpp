#include "platform/audio/scene/AudioComponents.h"

#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace sp {
namespace {
AudioSystem* systemOf(const Component& c) { return AudioSystem::of(c.engine()); }
}  // namespace

PlayParams AudioSource::params() const {
    PlayParams p;
    p.volume = mute ? 0.f : volume;
    p.pitch = pitch;
    p.loop = loop;
    if (spatialBlend > 0.5f) p.spatial = Spatial{transform().position(), minDistance, maxDistance};
    return p;
}

void AudioSource::start() {
    if (playOnAwake && clip) play();
}

void AudioSource::play() {
    AudioSystem* s = systemOf(*this);
    if (!s || !clip) return;
    // voice_ is overwritten next, so without this stop the old voice would play on with nothing
    // holding its id.
    s->mixer().stop(voice_);
    voice_ = s->mixer().play(clip, params());
    s->add(this);
}

void AudioSource::stop() {
    if (AudioSystem* s = systemOf(*this)) s->mixer().stop(voice_);
    voice_ = {};
}

void AudioSource::playOneShot(const ClipPtr& oneShot, float volumeScale) {
    AudioSystem* s = systemOf(*this);
    if (!s || !oneShot || mute) return;
    std::optional<Spatial> at;
    if (spatialBlend > 0.5f) at = Spatial{transform().position(), minDistance, maxDistance};
    s->mixer().playOneShot(oneShot, volume * volumeScale, at);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = systemOf(*this);
    return s && s->mixer().isPlaying(voice_);
}

double AudioSource::time() const {
    AudioSystem* s = systemOf(*this);
    return s ? s->mixer().time(voice_) : 0.0;
}

void AudioSource::onDisable() {
    stop();
    // The system keeps raw pointers, so the source must leave its list before it is destroyed.
    if (AudioSystem* s = systemOf(*this)) s->remove(this);
}

void AudioSource::onDestroy() { onDisable(); }

void AudioSource::sync(Mixer& mixer) {
    if (!mixer.isPlaying(voice_)) return;
    mixer.setVolume(voice_, mute ? 0.f : volume);
    mixer.setPitch(voice_, pitch);
    mixer.setLoop(voice_, loop);
    if (spatialBlend > 0.5f) mixer.setPosition(voice_, transform().position());
}

// The switch takes effect at once, before any source of this frame is mixed.
void AudioListener::onEnable() {
    if (AudioSystem* s = systemOf(*this)) s->findListener();
}

void AudioListener::onDisable() {
    if (AudioSystem* s = systemOf(*this)) s->findListener();
}

}  // namespace sp
