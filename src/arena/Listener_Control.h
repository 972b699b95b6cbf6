// Sound on or off: the audio listener of this object follows the stored flag "audio". A player who
// never set it hears the game.
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class Listener_Control : public Component {
public:
    /// Whether the store asks for sound: a missing key means yes, a stored 0 means no.
    static bool soundOn(const class PrefStore& prefs);
    /// Also at creation, so a scene whose sound is off is silent from its first frame.
    void awake() override;
    void update() override;
};

}  // namespace sp
