// Plays one random clip of its own when its object is created.
#pragma once

#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class AudioSource;

class playrandomsound : public Component {
private:
    Ref<AudioSource> myaudio;

public:
    /// The sounds to pick from; the one in slot 0 is never picked.
    std::vector<ClipPtr> Sounds;

    /// First frame: the audio source of its own object plays one pick.
    void start() override;
};

}  // namespace sp
