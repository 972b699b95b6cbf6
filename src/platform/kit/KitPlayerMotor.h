// Walking and jumping for the player's body through its CharacterController: the "Horizontal" and
// "Vertical" axes (keys and the touch stick) move it relative to where it faces, "Jump" jumps.
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class CharacterController;

class KitPlayerMotor : public Component {
public:
    /// Metres per second at full stick or a held key.
    float walkSpeed = 5.f;
    /// Metres per second upwards at take-off.
    float jumpSpeed = 5.f;
    /// Metres walked per footstep.
    float strideLength = 1.6f;
    /// Played once per stride on the body's AudioSource.
    ClipPtr footstepClip;

    /// Head-bob phase in radians (advances with the distance walked) and its weight 0..1.
    float bobPhase() const { return phase_; }
    float bobWeight() const { return bobWeight_; }
    bool grounded() const;
    /// The horizontal velocity asked for this frame, metres per second.
    vec3 velocity() const { return velocity_; }

    /// Reads the input and moves; a dead player only falls.
    void update() override;

private:
    CharacterController* controller();
    float phase_ = 0.f;
    float bobWeight_ = 0.f;
    float nextStep_ = 0.f;
    vec3 velocity_{0.f};
};

}  // namespace sp
