// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

enum class Space { Self, World };

/// Values a transform is owed but not yet given (an animation's pose, sampled only when needed):
/// any read or write of such a transform first has them written.
class DeferredPose {
public:
    virtual void applyDeferred() = 0;

protected:
    ~DeferredPose() = default;
};

class Transform : public Component {
public:
    // Local values, relative to the parent.
    const vec3& localPosition() const {
        settle();
        return localPosition_;
    }
    const quat& localRotation() const {
        settle();
        return localRotation_;
    }
    const vec3& localScale() const {
        settle();
        return localScale_;
    }
    void setLocalPosition(const vec3& p) { assign(localPosition_, p); }
    void setLocalRotation(const quat& r) { assign(localRotation_, glm::normalize(r)); }
    void setLocalScale(const vec3& s) { assign(localScale_, s); }
    vec3 localEulerAngles() const { return toEuler(localRotation()); }
    void setLocalEulerAngles(const vec3& deg) { assign(localRotation_, fromEuler(deg)); }

    // World values.
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(const vec3& p);
    void setRotation(const quat& r);
    vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const vec3& deg) { setRotation(fromEuler(deg)); }
    mat4 localToWorld() const { return worldMatrix(); }
    mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    void translate(const vec3& delta, Space space = Space::Self);
    /// Rotates by Euler angles in degrees, about local axes (Self) or world axes.
    void rotate(const vec3& eulerDeg, Space space = Space::Self);
    void rotateAround(const vec3& point, const vec3& axis, float degrees);
    void lookAt(const vec3& target, const vec3& up = kUp);

    vec3 transformPoint(const vec3& p) const { return vec3(localToWorld() * vec4(p, 1.f)); }
    vec3 inverseTransformPoint(const vec3& p) const { return vec3(worldToLocal() * vec4(p, 1.f)); }
    vec3 transformDirection(const vec3& d) const { return rotation() * d; }
    vec3 inverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at index, or nullptr when out of range.
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name or by a "A/B/C" path of child names.
    Transform* find(const std::string& path) const;
    /// Changes whenever any transform anywhere gains, loses or reorders a child, or an object is
    /// renamed: an equal number means every find() answers as it did then.
    static uint64_t hierarchyRevision() { return hierarchyRevision_; }
    static void hierarchyChanged() { ++hierarchyRevision_; }
    Transform& root();
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const Transform& other) const;
    /// Hierarchy path of names from the root, "Root/Child".
    std::string path() const;

    /// The values wait on `source` until this transform is next read or written: its world values
    /// and those below count as changed from now. Cleared (without writing) by clearDeferred().
    void deferTo(DeferredPose* source) {
        if (deferred_ == source) return;
        settle();  // another source's pose comes first, as it would have been written first
        deferred_ = source;
        moved();
    }
    void clearDeferred() { deferred_ = nullptr; }
    DeferredPose* deferredTo() const { return deferred_; }

    /// Changes whenever the world pose may have changed since this was read (this transform's values,
    /// an ancestor's, a new parent): an equal number means the same pose as then.
    uint32_t poseRevision() const {
        worldMatrix();  // fresh here and above, so that the next change anywhere above marks this
        return revision_;
    }

private:
    friend class Engine;
    friend class SceneObject;
    void detachFromParent();
    void setParentLink(Transform* parent);

    // World values are kept until this transform or one above it changes. A stale transform's
    // children are stale too, so marking stops where it finds one already marked.
    enum : uint8_t { kStaleMatrix = 1, kStaleRotation = 2, kStaleScale = 4, kStaleAll = 7 };
    void moved() {
        if (stale_ != kStaleAll)
            markStale();
        else
            ++revision_;
    }
    void markStale();
    void settle() const {
        if (deferred_) deferred_->applyDeferred();
    }
    // Animation and controllers write the same values frame after frame; only a real change
    // makes the world values below stale.
    template <class V>
    void assign(V& field, const V& value) {
        settle();
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        moved();
    }
    const mat4& worldMatrix() const;

    vec3 localPosition_{0.f};
    quat localRotation_{1.f, 0.f, 0.f, 0.f};
    vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable uint8_t stale_ = kStaleAll;
    DeferredPose* deferred_ = nullptr;
    // Bumped by every change that reaches this transform.
    uint32_t revision_ = 0;
    inline static uint64_t hierarchyRevision_ = 0;
    mutable mat4 world_{1.f};
    mutable quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable vec3 worldScale_{1.f};
};

}  // namespace sp
