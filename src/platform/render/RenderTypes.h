// Small value types shared by the render server: rectangles, colours, handles, bounds.
// Conventions: Y up, forward +Z, right +X (world); screen and canvas pixels have their origin top-left.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace sp {

/// Axis-aligned rectangle; x, y is the top-left corner (pixels or normalised units, as documented).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    /// The overlap of two rectangles (empty with zero size when they do not meet).
    Rect intersect(const Rect& o) const;
};

/// Colour from 0xRRGGBB and an alpha in [0, 1]; colours are straight (not premultiplied) everywhere.
inline glm::vec4 rgb(uint32_t hex, float alpha = 1.f) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, alpha};
}
/// Colour from 0xRRGGBBAA.
inline glm::vec4 rgba(uint32_t hex) {
    return {((hex >> 24) & 0xff) / 255.f, ((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f,
            (hex & 0xff) / 255.f};
}

inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr glm::vec4 kTransparent{0.f, 0.f, 0.f, 0.f};

/// A GPU mesh owned by a Renderer. Id 0 never names a mesh.
struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

/// A GPU texture owned by a Renderer. Id 0 means "no texture".
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

/// Axis-aligned box in local or world units; an empty box has min > max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return valid() ? max - min : glm::vec3(0.f); }
    void add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Bounds& b) {
        if (!b.valid()) return;
        add(b.min);
        add(b.max);
    }
    /// The box around this box after an affine transform.
    Bounds transformed(const glm::mat4& m) const;
};

/// Translation * rotation * scale, the usual world matrix of a scene object.
glm::mat4 trsMatrix(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                    const glm::vec3& scale = glm::vec3(1.f));

}  // namespace sp
