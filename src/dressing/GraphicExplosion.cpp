#include "dressing/GraphicExplosion.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

vec4 GraphicExplosion::channelFactors(double t, float period) {
    // No cycle: the three channels share evenly, rather than hold one moment's uneven mix.
    if (!(period > 0.f) || !std::isfinite(period)) return vec4(1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 0.f);
    const double phase = t / static_cast<double>(period);
    // Only the fraction of a cycle matters; keeping it small keeps the sines precise late in a game.
    const double frac = phase - std::floor(phase);
    constexpr double kTwoPi = 6.283185307179586;
    double a[3];
    for (int k = 0; k < 3; ++k) a[k] = 0.5 * std::sin(kTwoPi * (frac + k / 3.0)) + 0.25;
    const double s = 1.0 / (a[0] + a[1] + a[2]);
    return vec4(static_cast<float>(a[0] * s), static_cast<float>(a[1] * s), static_cast<float>(a[2] * s), 0.f);
}

void GraphicExplosion::update() {
    Engine& e = engine();
    e.destroy(object(), kLifetime);
    const float dt = e.time().deltaTime;
    ramptime += 2.f * dt;
    alphatime -= dt;
    if (!(loopduration > 0.f))
        e.reportOnce(concat("graphicexplosion:period:", object().name()),
                     concat("GraphicExplosion on '", object().name(), "': loop duration ", loopduration,
                            " is not above 0; the colours hold an even third each"));
    MeshRenderer* r = object().getComponent<MeshRenderer>();
    if (!r) {
        e.reportOnce(concat("graphicexplosion:renderer:", object().name()),
                     concat("GraphicExplosion on '", object().name(), "': no renderer to drive"));
        return;
    }
    r->material.setVector("_ChannelFactor", channelFactors(e.time().time, loopduration));
    r->material.setVector("_Range", vec4(ramptime, 0.f, 0.f, 0.f));
    r->material.setFloat("_ClipRange", alphatime);
}

}  // namespace sp
