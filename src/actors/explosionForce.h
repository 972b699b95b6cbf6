// A one-shot blast: one of its sounds, one push of every body in its sphere, and "Damage" sent to
// whatever in the sphere answers it (breakable props).
#pragma once

#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class AudioSource;

class explosionForce : public Component {
public:
    /// Metres of the sphere and of the push.
    float radius = 5.f;
    /// Strength of the push.
    float power = 200.f;
    /// Seconds of game time after which the blast's object is removed.
    float waitTime = 5.f;
    /// Sent with "Damage" to everything in the sphere.
    float damage = 150.f;

private:
    Ref<AudioSource> myaudio;

public:
    /// The blast sounds; the one in slot 0 is never picked.
    std::vector<ClipPtr> explodeSounds;

    /// Upward lift of the push.
    static constexpr float kUpwards = 3.f;

    /// First frame: the removal, the sound, the push and the "Damage" messages, once.
    void start() override;

private:
    void playSound();
};

}  // namespace sp
