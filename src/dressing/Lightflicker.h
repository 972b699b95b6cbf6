// Makes its object's light waver between two intensities along a smooth noise curve of its own.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class SceneLight;

class Lightflicker : public Component {
public:
    /// Intensity at the bottom of the curve.
    float minFlickerIntensity = 0.5f;
    /// Intensity at the top of the curve.
    float maxFlickerIntensity = 2.5f;

private:
    Ref<SceneLight> mylight;
    /// This lamp's row in the noise, from 0 to 6, so that lamps flicker out of step.
    float randomintensity = 0.f;

public:
    /// The intensity for a noise value; the noise is clamped to 0..1 first.
    static float intensityFor(float minIntensity, float maxIntensity, float noise);

    void start() override;
    /// Every frame: the intensity at the noise of (own row, game time in seconds).
    void update() override;

    float noiseRow() const { return randomintensity; }
};

}  // namespace sp
