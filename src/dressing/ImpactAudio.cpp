/*
 * Plays a knock for hard impacts. The first frame stores the object's audio source, and each
 * collision then goes through that reference, so a missing source is logged once at the start and
 * later impacts return quietly.
 */
#include "dressing/ImpactAudio.h"

#include "actors/RandomClipPick.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

void ImpactAudio::start() {
    myaudio = object().getComponent<AudioSource>();
    if (!myaudio) logWarning("ImpactAudio on '", object().name(), "': no AudioSource; impacts are silent");
}

void ImpactAudio::onCollisionEnter(const Collision& collision) {
    AudioSource* source = myaudio.get();
    // The negated test also turns away a NaN speed. An impact at exactly 2 m/s stays silent, and a
    // knock still sounding is left to finish.
    if (!source || !(collision.relativeSpeed > kMinSpeed) || source->isPlaying()) return;
    if (!playRandomClip(engine().random(), *source, impactSounds))
        engine().reportOnce(concat("impactaudio:clips:", object().name()),
                            concat("ImpactAudio on '", object().name(), "': ", impactSounds.size(),
                                   " impact sounds; at least two are needed to pick from"));
}

}  // namespace sp
