// A knock when its body hits something hard enough: one of its clips, never the last one again.
#pragma once

#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class AudioSource;

class ImpactAudio : public Component {
private:
    Ref<AudioSource> myaudio;

public:
    /// The impact sounds; the one in slot 0 is never picked.
    std::vector<ClipPtr> impactSounds;

    /// Metres per second of collision speed that must be exceeded for a sound.
    static constexpr float kMinSpeed = 2.f;

    /// First frame: takes the audio source of its own object.
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace sp
