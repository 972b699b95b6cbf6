/*
 * Picks and plays one clip on the first frame through the object's own audio source. A missing
 * source is logged as a warning, and a failed pick is reported once per object name; either way
 * the object simply stays silent.
 */
#include "dressing/playrandomsound.h"

#include "actors/RandomClipPick.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

void playrandomsound::start() {
    myaudio = object().getComponent<AudioSource>();
    AudioSource* source = myaudio.get();
    if (!source) {
        logWarning("playrandomsound on '", object().name(), "': no AudioSource; nothing plays");
        return;
    }
    if (!playRandomClip(engine().random(), *source, Sounds))
        engine().reportOnce(concat("playrandomsound:clips:", object().name()),
                            concat("playrandomsound on '", object().name(), "': ", Sounds.size(),
                                   " sounds; at least two are needed to pick from"));
}

}  // namespace sp
