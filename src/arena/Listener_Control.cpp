#include "arena/Listener_Control.h"

#include "ids/GameIds.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"

namespace sp {

bool Listener_Control::soundOn(const PrefStore& prefs) {
    return !prefs.hasKey(ids::kAudio) || prefs.getInt(ids::kAudio) != 0;
}

void Listener_Control::awake() { update(); }

void Listener_Control::update() {
    if (AudioListener* l = object().getComponent<AudioListener>()) l->setEnabled(soundOn(engine().prefs()));
}

}  // namespace sp
