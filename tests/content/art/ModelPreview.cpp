#include "ModelPreview.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp::test {

namespace {

// Walks the tree depth first, passing each part's combined matrix down as the parent of its
// children. A part without a mesh adds no triangles but still moves what hangs below it.
void collect(const ModelPart& p, const mat4& parent, std::vector<WorldTriangle>& out) {
    const mat4 m = parent * trsMatrix(p.position, p.rotation, p.scale);
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs by
    // axis; the plain matrix would tilt them.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    if (p.mesh) {
        const MeshData& d = *p.mesh;
        // Writing the bound as t + 2 avoids unsigned wrap on an empty list and drops an incomplete
        // last triangle: 7 indices give 2 triangles.
        for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            WorldTriangle w;
            for (int k = 0; k < 3; ++k) w.p[k] = vec3(m * vec4(d.positions[d.indices[t + k]], 1.f));
            const uint32_t i0 = d.indices[t];
            const vec3 n = i0 < d.normals.size() ? nm * d.normals[i0] : vec3(0.f, 1.f, 0.f);
            // The matrix can change the normal's length, so it is normalised again. A zero normal
            // can't be, and falls back to straight up.
            w.normal = glm::length(n) > 0.f ? glm::normalize(n) : vec3(0.f, 1.f, 0.f);
            w.colour = i0 < d.colors.size() ? d.colors[i0] : kWhite;
            out.push_back(w);
        }
    }
    for (const ModelPart& c : p.children) collect(c, m, out);
}

// A view: right and up axes on screen, forward into the screen (towards larger depth).
struct View {
    vec3 right, up, forward;
    const char* label;
};

void render(Image& img, int ox, int oy, int size, const std::vector<WorldTriangle>& tris, const View& v,
            const vec3& centre, float scale) {
    std::vector<float> depth(static_cast<size_t>(size) * size, std::numeric_limits<float>::max());
    const vec3 light = glm::normalize(vec3(0.45f, 0.8f, 0.55f));
    auto project = [&](const vec3& p) {
        const vec3 q = p - centre;
        return vec3(size * 0.5f + glm::dot(q, v.right) * scale, size * 0.5f - glm::dot(q, v.up) * scale,
                    glm::dot(q, v.forward));
    };
    for (const WorldTriangle& t : tris) {
        const vec3 a = project(t.p[0]), b = project(t.p[1]), c = project(t.p[2]);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) continue;
        const float lit = 0.4f + 0.6f * std::max(0.f, glm::dot(t.normal, light));
        const vec3 rgbOut = glm::clamp(vec3(t.colour) * lit, 0.f, 1.f) * 255.f;
        const Rgba8 px{static_cast<uint8_t>(rgbOut.x), static_cast<uint8_t>(rgbOut.y), static_cast<uint8_t>(rgbOut.z),
                       255};
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px_ = x + 0.5f, py = y + 0.5f;
                const float w0 = ((b.x - px_) * (c.y - py) - (b.y - py) * (c.x - px_)) / area;
                const float w1 = ((c.x - px_) * (a.y - py) - (c.y - py) * (a.x - px_)) / area;
                const float w2 = 1.f - w0 - w1;
                if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[static_cast<size_t>(y) * size + x];
                if (z >= d) continue;
                d = z;
                img.set(ox + x, oy + y, px);
            }
    }
}

}  // namespace

std::vector<WorldTriangle> flatten(const ModelPart& root) {
    std::vector<WorldTriangle> out;
    collect(root, mat4(1.f), out);
    return out;
}

Image previewSheet(const ModelPart& root, const std::string& title, int view) {
    const std::vector<WorldTriangle> tris = flatten(root);
    const Bounds b = modelBounds(root);
    const vec3 centre = b.valid() ? b.center() : vec3(0.f);
    const float extent = b.valid() ? glm::length(b.size()) : 1.f;
    const float scale = view * 0.9f / std::max(extent, 1e-3f);
    const float yaw = glm::radians(35.f), pitch = glm::radians(25.f);
    const vec3 qf = glm::normalize(vec3(-std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                                        -std::cos(yaw) * std::cos(pitch)));
    // The game's axes are left-handed on screen (+X is right when looking along +Z).
    const vec3 qr = glm::normalize(glm::cross(kUp, qf));
    const View views[] = {
        {-kRight, kUp, -kForward, "front"},
        {kForward, kUp, -kRight, "right side"},
        {kRight, kForward, -kUp, "top"},
        {qr, glm::cross(qf, qr), qf, "3/4"},
    };
    const int caption = 28;
    Image img(view * 4, view + caption, rgb(0xD9DDE2));
    for (int i = 0; i < 4; ++i) {
        const int ox = i * view;
        img.fillGradient({static_cast<float>(ox) + 2, caption + 2.f, view - 4.f, view - 4.f}, rgb(0xEEF0F3),
                         rgb(0xB8BEC6));
        render(img, ox, caption, view, tris, views[i], centre, scale);
        img.drawText(Font::regular(), 13.f, views[i].label, {ox + 6.f, caption + 4.f, 80.f, 20.f}, rgb(0x404850));
    }
    img.drawText(Font::bold(), 16.f, title + "  (" + std::to_string(tris.size()) + " triangles)",
                 {8.f, 4.f, view * 4.f - 16.f, 22.f}, rgb(0x1D2530));
    return img;
}

}  // namespace sp::test
