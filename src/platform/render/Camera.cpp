/*
 * Turns a camera's pose and lens into matrices and maps between world points and target pixels in
 * both directions. worldToScreen multiplies through both matrices, while screenRay works from the
 * camera's axes and the tangent of half the view angle, so a change to the projection must be made
 * in both. Nothing is cached: results come from the fields as they are at the call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sp {

glm::mat4 Camera::viewMatrix() const {
    // Our world looks along +Z; GL eye space along -Z, hence the mirror. Outward faces then wind
    // clockwise on screen, which the GL renderer sets as front facing.
    const glm::mat4 world = trsMatrix(position, glm::normalize(rotation));
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = glm::radians(std::clamp(fovY, 1.f, 179.f));
    const float n = std::max(nearPlane, 1e-4f);
    // Equal planes would divide by zero in the projection; near 0.1 with far 0 gives 0.1001.
    const float f = std::max(farPlane, n * 1.001f);
    return glm::perspective(fov, std::max(aspect, 1e-4f), n, f);
}

Rect Camera::pixelViewport(glm::vec2 size) const {
    return {viewport.x * size.x, viewport.y * size.y, viewport.w * size.x, viewport.h * size.y};
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, glm::vec2 targetSize) const {
    const Rect vp = pixelViewport(targetSize);
    const glm::vec4 clip = projectionMatrix(vp.w / std::max(vp.h, 1.f)) * viewMatrix() * glm::vec4(world, 1.f);
    const float depthAlong = glm::dot(world - position, glm::normalize(forward()));
    // clip.w is the depth along the view axis, so a point level with the camera cannot be divided
    // and gets the viewport centre.
    if (std::abs(clip.w) < 1e-6f) return {vp.center().x, vp.center().y, depthAlong};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.w, vp.y + (0.5f - ndc.y * 0.5f) * vp.h, depthAlong};
}

glm::vec3 Camera::screenRay(glm::vec2 pixel, glm::vec2 targetSize) const {
    const Rect vp = pixelViewport(targetSize);
    const float aspect = vp.w / std::max(vp.h, 1.f);
    const float t = std::tan(glm::radians(std::clamp(fovY, 1.f, 179.f)) * 0.5f);
    const float nx = ((pixel.x - vp.x) / std::max(vp.w, 1.f)) * 2.f - 1.f;
    const float ny = 1.f - ((pixel.y - vp.y) / std::max(vp.h, 1.f)) * 2.f;
    return glm::normalize(forward() + right() * (nx * t * aspect) + up() * (ny * t));
}

}  // namespace sp
