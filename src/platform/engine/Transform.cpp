#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Engine_internal.h"
#include "platform/engine/SceneObject.h"

namespace sp {

void Transform::markStale() {
    stale_ = kStaleAll;
    ++revision_;
    for (Transform* c : children_)
        if (c->stale_ != kStaleAll) c->markStale();
}

const mat4& Transform::worldMatrix() const {
    settle();
    if (stale_ & kStaleMatrix) {
        // translate * rotate * scale, written out: the same numbers without two full products.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const mat4 m(vec4(r[0] * localScale_.x, 0.f), vec4(r[1] * localScale_.y, 0.f), vec4(r[2] * localScale_.z, 0.f),
                     vec4(localPosition_, 1.f));
        world_ = parent_ ? parent_->worldMatrix() * m : m;
        stale_ &= uint8_t(~kStaleMatrix);
    }
    return world_;
}

vec3 Transform::position() const {
    settle();
    return parent_ ? vec3(parent_->worldMatrix() * vec4(localPosition_, 1.f)) : localPosition_;
}

quat Transform::rotation() const {
    settle();
    if (!parent_) return localRotation_;
    if (stale_ & kStaleRotation) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        stale_ &= uint8_t(~kStaleRotation);
    }
    return worldRotation_;
}

vec3 Transform::lossyScale() const {
    settle();
    if (!parent_) return localScale_;
    if (stale_ & kStaleScale) {
        worldScale_ = parent_->lossyScale() * localScale_;
        stale_ &= uint8_t(~kStaleScale);
    }
    return worldScale_;
}

void Transform::setPosition(const vec3& p) {
    assign(localPosition_, parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1.f)) : p);
}

void Transform::setRotation(const quat& r) {
    // Undoes the parent's rotation, so that parent rotation times the stored local one gives r
    // again.
    assign(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r));
}

void Transform::translate(const vec3& d, Space space) {
    // Self turns d by the world rotation but does not scale it.
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::rotate(const vec3& eulerDeg, Space space) {
    const quat q = fromEuler(eulerDeg);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        assign(localRotation_, glm::normalize(localRotation_ * q));
    } else
        setRotation(q * rotation());
}

void Transform::rotateAround(const vec3& point, const vec3& axis, float degrees) {
    // The axis must not have zero length, because normalizing divides by it.
    const quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const vec3& target, const vec3& up) {
    const vec3 d = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // kept.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, up));
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->isChildOf(*this)) return;  // would make a cycle
    const vec3 wp = position();
    const quat wr = rotation();
    const vec3 ws = lossyScale();
    detachFromParent();
    setParentLink(p);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const vec3 ps = p ? p->lossyScale() : vec3(1.f);
        localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        moved();
    }
    detail::EngineHooks::activationChanged(object().engine(), object());
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    hierarchyChanged();
    markStale();
}

void Transform::setParentLink(Transform* p) {
    parent_ = p;
    if (p) p->children_.push_back(this);
    hierarchyChanged();
    markStale();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->object().name() != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name, so a failed search below one match goes on to the next: "a/b"
        // finds b under the second a if the first has none.
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    hierarchyChanged();
}

// A transform counts as a child of itself here.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::string Transform::path() const { return parent_ ? parent_->path() + "/" + object().name() : object().name(); }

}  // namespace sp
