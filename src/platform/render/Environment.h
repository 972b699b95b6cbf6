// The scene's light and air: sun, ambient, fog and sky, shared by the views that draw it.
#pragma once

#include "platform/render/RenderTypes.h"

namespace sp {

struct SunLight {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};  ///< the way the light travels (towards the ground)
    glm::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
};

enum class FogMode { None, Linear, Exp, Exp2 };

struct Fog {
    FogMode mode = FogMode::None;
    glm::vec3 color{0.7f, 0.78f, 0.86f};
    float start = 20.f;     ///< metres from the camera where linear fog begins
    float end = 150.f;      ///< metres where linear fog is complete
    float density = 0.02f;  ///< per metre, for Exp and Exp2
};

enum class SkyMode { Color, Gradient };

struct Sky {
    SkyMode mode = SkyMode::Gradient;
    glm::vec3 color{0.45f, 0.65f, 0.9f};     ///< SkyMode::Color
    glm::vec3 zenith{0.25f, 0.5f, 0.85f};    ///< straight up
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};  ///< at eye level; match the fog colour for a seamless edge
    glm::vec3 ground{0.4f, 0.42f, 0.45f};    ///< below the horizon
};

struct Environment {
    SunLight sun;
    glm::vec3 ambient{0.38f, 0.42f, 0.5f};         ///< light from above (sky side)
    glm::vec3 ambientGround{0.25f, 0.23f, 0.22f};  ///< light from below; equal to ambient for flat ambient
    Fog fog;
    Sky sky;
};

}  // namespace sp
