// A camera as the renderer sees it: where it looks from, how it projects, where on screen it goes.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>

namespace sp {

enum class ClearMode {
    Sky,        ///< the environment's sky (solid colour or gradient), and depth
    Color,      ///< Camera::clearColor, and depth
    DepthOnly,  ///< keeps what earlier views drew (a weapon view over the world)
    None,       ///< keeps colour and depth
};

struct Camera {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  ///< looks along rotation * +Z, up is rotation * +Y
    float fovY = 60.f;                       ///< vertical field of view, degrees
    float nearPlane = 0.1f;                  ///< metres
    float farPlane = 1000.f;                 ///< metres
    Rect viewport{0.f, 0.f, 1.f, 1.f};       ///< normalised to the drawable, origin top-left
    int depth = 0;                           ///< views draw in ascending depth; ties keep their order
    ClearMode clear = ClearMode::Sky;
    glm::vec4 clearColor = kBlack;       ///< used by ClearMode::Color
    uint32_t cullingMask = 0xffffffffu;  ///< draws whose layer mask shares no bit with this are skipped
    bool blur = false;                   ///< blurs what this view drew, once it is drawn
    float blurRadius = 1.f;              ///< spread of the blur; 1 is about 8 half-resolution pixels
    int blurPasses = 2;                  ///< horizontal + vertical pass pairs, 1..8

    glm::vec3 forward() const { return rotation * glm::vec3(0.f, 0.f, 1.f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.f, 0.f, 0.f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.f, 1.f, 0.f); }

    /// World to GL eye space (eye looks down -Z).
    glm::mat4 viewMatrix() const;
    /// GL clip space for a viewport of the given width / height.
    glm::mat4 projectionMatrix(float aspect) const;
    /// The viewport in pixels of a target (origin top-left).
    Rect pixelViewport(glm::vec2 targetSize) const;
    /// A world point in target pixels (origin top-left); z is the distance in front of the camera
    /// along forward (negative behind it).
    glm::vec3 worldToScreen(const glm::vec3& world, glm::vec2 targetSize) const;
    /// Direction (unit) of the ray from the camera through a target pixel.
    glm::vec3 screenRay(glm::vec2 pixel, glm::vec2 targetSize) const;
};

}  // namespace sp
