/*
 * Sets a light's intensity from a noise curve each frame. The first frame draws a random row, and
 * every update samples that row at the current game time and maps the sample onto the intensity
 * range.
 */
#include "dressing/Lightflicker.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

float Lightflicker::intensityFor(float minIntensity, float maxIntensity, float noise) {
    // The clamp keeps the result between the two intensities, as Perlin noise can stray slightly
    // past 0..1. With 0.5 and 2.5, noise 0.25 gives 1.0.
    const float n = std::clamp(noise, 0.f, 1.f);
    return minIntensity + (maxIntensity - minIntensity) * n;
}

void Lightflicker::start() { randomintensity = engine().random().range(0.f, 6.f); }

void Lightflicker::update() {
    // Looked up every frame, so a light that is added or removed later is noticed.
    mylight = object().getComponent<SceneLight>();
    SceneLight* light = mylight.get();
    if (!light) {
        engine().reportOnce(concat("lightflicker:", object().name()),
                            concat("Lightflicker on '", object().name(), "': no light to flicker"));
        return;
    }
    const auto t = static_cast<float>(engine().time().time);
    light->intensity = intensityFor(minFlickerIntensity, maxFlickerIntensity, perlinNoise(randomintensity, t));
}

}  // namespace sp
