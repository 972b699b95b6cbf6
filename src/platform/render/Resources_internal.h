// Bookkeeping shared by GlRenderer and NullRenderer: handle tables, one-time warnings, culling.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace sp {

/// Live resources by id. Ids start at 1 and are never reused, so a stale handle stays invalid.
template <class T>
class ResourceTable {
public:
    uint32_t add(T value) {
        const uint32_t id = next_++;
        items_.emplace(id, std::move(value));
        return id;
    }
    T* find(uint32_t id) {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : &it->second;
    }
    bool erase(uint32_t id) { return items_.erase(id) != 0; }
    size_t size() const { return items_.size(); }
    std::unordered_map<uint32_t, T>& items() { return items_; }

private:
    uint32_t next_ = 1;
    std::unordered_map<uint32_t, T> items_;
};

/// Logs one warning per (kind, handle id), however often the bad handle shows up.
class HandleWarnings {
public:
    /// Returns true (after logging) the first time; false when this handle was reported before.
    bool warn(const char* kind, uint32_t id, const char* context);
    uint64_t count() const { return count_; }

private:
    std::unordered_set<uint64_t> seen_;
    uint64_t count_ = 0;
};

/// The six planes of a view-projection, for boxes and spheres in world space.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    bool intersects(const Bounds& worldBox) const;
    bool intersects(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // inside: dot(xyz, p) + w >= 0
};

inline bool layerVisible(uint32_t drawMask, uint32_t cullingMask) { return (drawMask & cullingMask) != 0; }

/// Aspect ratio of a camera's viewport on a target.
inline float viewAspect(const Camera& cam, glm::vec2 target) {
    const Rect vp = cam.pixelViewport(target);
    return vp.h > 0.f ? vp.w / vp.h : 1.f;
}

}  // namespace sp
