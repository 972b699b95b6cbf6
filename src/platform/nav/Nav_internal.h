// Detour objects behind NavMesh and NavCrowd.
#pragma once

#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

namespace sp::nav_internal {

/// Walkable polygons carry this flag; a query filter needs a non-zero flag to pass them.
inline constexpr unsigned short kWalkFlag = 1;
inline constexpr int kMaxPathPolys = 512;
inline constexpr int kMaxCorners = 512;

struct MeshData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    MeshData() = default;
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;
    ~MeshData() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

inline bool finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Nearest polygon and point within extents; ref 0 when none.
struct Snap {
    dtPolyRef ref = 0;
    vec3 point{0.f};
};
inline Snap snapToMesh(const MeshData& data, const vec3& p, const vec3& extents) {
    Snap s;
    if (!finite(p)) return s;
    data.query->findNearestPoly(&p.x, &extents.x, &data.filter, &s.ref, &s.point.x);
    return s;
}

/// Corner points of the straight path through polys from start to end.
std::vector<vec3> straightPath(const MeshData& data, const vec3& start, const vec3& end, const dtPolyRef* polys,
                               int count);

}  // namespace sp::nav_internal
