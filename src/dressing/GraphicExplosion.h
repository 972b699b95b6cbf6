// Drives the burst shader of a visible explosion: a colour cycle over three channels, a growing
// range and a fading clip value; the burst removes itself 7 s after its first frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class GraphicExplosion : public Component {
public:
    /// Seconds of one colour cycle.
    float loopduration = 0.f;

private:
    /// Grows by twice the frame time every frame.
    float ramptime = 0.f;
    /// Shrinks by the frame time every frame.
    float alphatime = 1.f;

public:
    /// Seconds of game time the burst lives from its first frame.
    static constexpr float kLifetime = 7.f;

    /// The three channel factors at game time t: 2/3 x sine + 1/3 each, a third of a period apart.
    /// A period that is not above 0 (or not a number) gives 1/3 each.
    static vec4 channelFactors(double t, float period);

    void update() override;

    float range() const { return ramptime; }
    float clipRange() const { return alphatime; }
};

}  // namespace sp
