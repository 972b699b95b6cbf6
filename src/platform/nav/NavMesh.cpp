// NavMesh queries: nearest point, paths and surface rays.
#include "platform/nav/NavMesh.h"

#include "platform/engine/Log.h"
#include "platform/nav/Nav_internal.h"

#include <DetourCommon.h>

#include <algorithm>

namespace sp {

using namespace nav_internal;

// Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. Fewer than two corners give 0.
float NavPath::length() const {
    float total = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
// The moved-from mesh loses its data and reports isBuilt() as false.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::isBuilt() const { return data_ != nullptr; }

vec3 NavMesh::queryExtents() const { return extents_; }

void NavMesh::setQueryExtents(const vec3& halfExtents) {
    // Written as negated comparisons so that zero and negative sizes are refused together; finite
    // handles NaN and infinity.
    if (!finite(halfExtents) || !(halfExtents.x > 0.f) || !(halfExtents.y > 0.f) || !(halfExtents.z > 0.f)) {
        logWarning("nav: setQueryExtents ignored, the half extents must be positive");
        return;
    }
    extents_ = halfExtents;
}

std::optional<vec3> NavMesh::nearestPoint(const vec3& point) const {
    if (!data_) {
        logWarning("nav: nearestPoint on a mesh that was not built");
        return std::nullopt;
    }
    if (!finite(point)) {
        logWarning("nav: nearestPoint ignored a non-finite point");
        return std::nullopt;
    }
    const Snap s = snapToMesh(*data_, point, extents_);
    // Nothing within the extents is an ordinary answer here, so no warning is logged.
    if (!s.ref) return std::nullopt;
    return s.point;
}

namespace nav_internal {

std::vector<vec3> straightPath(const MeshData& data, const vec3& start, const vec3& end, const dtPolyRef* polys,
                               int count) {
    // At most one corner per portal, plus both ends.
    const int capacity = std::clamp(count + 2, 2, kMaxCorners);
    std::vector<vec3> corners(static_cast<size_t>(capacity));
    std::vector<unsigned char> flags(static_cast<size_t>(capacity));
    std::vector<dtPolyRef> refs(static_cast<size_t>(capacity));
    int n = 0;
    data.query->findStraightPath(&start.x, &end.x, polys, count, &corners[0].x, flags.data(), refs.data(), &n, capacity);
    corners.resize(size_t(n));
    return corners;
}

}  // namespace nav_internal

NavPath NavMesh::findPath(const vec3& start, const vec3& end) const {
    NavPath path;
    if (!data_) {
        logWarning("nav: findPath on a mesh that was not built");
        return path;
    }
    const Snap from = snapToMesh(*data_, start, extents_);
    const Snap to = snapToMesh(*data_, end, extents_);
    if (!from.ref || !to.ref) {
        logWarning("nav: findPath: the ", from.ref ? "end" : "start", " is not on or near the mesh");
        return path;
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = data_->query->findPath(from.ref, to.ref, &from.point.x, &to.point.x, &data_->filter, polys,
                                                   &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    vec3 target = to.point;
    path.partial = polys[count - 1] != to.ref || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // Unreachable: aim for the closest point of the last polygon the search reached.
    if (polys[count - 1] != to.ref) data_->query->closestPointOnPoly(polys[count - 1], &to.point.x, &target.x, nullptr);
    path.corners = straightPath(*data_, from.point, target, polys, count);
    path.found = !path.corners.empty();
    return path;
}

NavRaycast NavMesh::raycast(const vec3& start, const vec3& end) const {
    NavRaycast out;
    if (!data_) {
        logWarning("nav: raycast on a mesh that was not built");
        return out;
    }
    // Only the start passes through snapToMesh, which screens non-finite values, so the end needs
    // its own check.
    if (!finite(end)) {
        logWarning("nav: raycast ignored a non-finite end");
        return out;
    }
    const Snap from = snapToMesh(*data_, start, extents_);
    if (!from.ref) return out;
    float t = 0.f;
    vec3 normal{0.f};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(data_->query->raycast(from.ref, &from.point.x, &end.x, &data_->filter, &t, &normal.x, polys,
                                             &count, kMaxPathPolys)))
        return out;
    out.valid = true;
    // Detour casts in the horizontal plane, so the end takes the start's height. From (0,1,0)
    // towards (10,5,0) with t 0.4, flatEnd is (10,1,0) and the stop point (4,1,0).
    vec3 flatEnd{end.x, from.point.y, end.z};
    // Detour reports a very large t when the ray reaches the end without meeting a wall, so t must
    // not be used to scale the ray in this case.
    if (t >= 1.f) {
        out.point = flatEnd;
    } else {
        out.blocked = true;
        out.normal = normal;
        out.point = from.point + (flatEnd - from.point) * t;
    }
    // Put the stop point back on the surface.
    if (count > 0) {
        // The last polygon visited holds the stop point. If its height lookup fails, the start's
        // height remains.
        float h = out.point.y;
        if (dtStatusSucceed(data_->query->getPolyHeight(polys[count - 1], &out.point.x, &h))) out.point.y = h;
    }
    return out;
}

}  // namespace sp
