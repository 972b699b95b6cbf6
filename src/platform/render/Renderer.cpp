#include "platform/render/Renderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Resources_internal.h"

#include <algorithm>
#include <cmath>

namespace sp {

bool Renderer::saveScreenshot(const std::string& path) {
    const Image shot = screenshot();
    // Nothing is written for an empty picture, which is what a headless renderer returns.
    if (shot.empty()) {
        logWarning("render: no screenshot to save to ", path, headless() ? " (headless renderer)" : "");
        return false;
    }
    return shot.savePng(path);
}

bool HandleWarnings::warn(const char* kind, uint32_t id, const char* context) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<unsigned char>(kind[0])) << 32) | id;
    if (!seen_.insert(key).second) return false;
    ++count_;
    if (id == 0)
        logWarning("render: ", context, " uses an empty ", kind, " handle; skipped");
    else
        logWarning("render: ", context, " uses ", kind, " handle ", id, ", which is destroyed or never existed; skipped");
    return true;
}

Frustum::Frustum(const glm::mat4& m) {
    // Gribb/Hartmann: rows of the matrix combine into the clip planes.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    // glm indexes by column first, so a row takes one element from each column.
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A visible point has -w <= x <= w, so r3 + r0 and r3 - r0 are both non-negative for it; y and
    // z work alike.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) {
        // Unit normals make the plane value a true distance, which the sphere test compares with
        // its radius.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.f) p /= len;
    }
}

bool Frustum::intersects(const Bounds& b) const {
    if (!b.valid()) return false;
    for (const glm::vec4& p : planes_) {
        // The box corner furthest along the plane normal.
        const glm::vec3 far(p.x >= 0.f ? b.max.x : b.min.x, p.y >= 0.f ? b.max.y : b.min.y,
                            p.z >= 0.f ? b.max.z : b.min.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.f) return false;
    }
    return true;
}

bool Frustum::intersects(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

std::vector<PointLight> pickPointLights(const std::vector<PointLight>& lights, const Camera& camera, float aspect,
                                        int maxLights) {
    struct Scored {
        const PointLight* light;
        float gap;  // metres from the camera to the edge of the light's range (0 inside)
        float brightness;
    };
    std::vector<Scored> scored;
    const Frustum frustum(camera.projectionMatrix(aspect) * camera.viewMatrix());
    for (const PointLight& l : lights) {
        if (l.range <= 0.f || l.intensity <= 0.f) continue;
        if (!frustum.intersects(l.position, l.range)) continue;  // lights nothing the camera sees
        const float gap = std::max(0.f, glm::length(l.position - camera.position) - l.range);
        const float luma = glm::dot(l.color, glm::vec3(0.299f, 0.587f, 0.114f));
        scored.push_back({&l, gap, l.intensity * luma});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.gap != b.gap) return a.gap < b.gap;
        return a.brightness > b.brightness;
    });
    std::vector<PointLight> out;
    const size_t n = std::min(scored.size(), static_cast<size_t>(std::clamp(maxLights, 0, Renderer::kMaxPointLights)));
    for (size_t i = 0; i < n; ++i) out.push_back(*scored[i].light);
    return out;
}

// The pointers lead into frame.views, so the frame must outlive them and its views must not change
// meanwhile.
std::vector<const RenderView*> orderedViews(const Frame& frame) {
    std::vector<const RenderView*> views;
    for (const RenderView& v : frame.views) views.push_back(&v);
    // Lower depth comes first; views of equal depth keep the order they were added in.
    std::stable_sort(views.begin(), views.end(),
                     [](const RenderView* a, const RenderView* b) { return a->camera.depth < b->camera.depth; });
    return views;
}

}  // namespace sp
