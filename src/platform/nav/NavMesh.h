// Navigation mesh built from the scene's static triangles, with point, path and ray queries.
// Recast and Detour stay in the implementation.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sp {

namespace nav_internal {
struct MeshData;
}

/// Voxel and agent parameters of a build. Lengths in metres unless noted.
struct NavBuildSettings {
    float cellSize = 0.25f;    ///< horizontal voxel size; 0.2-0.3 suits mission maps
    float cellHeight = 0.2f;   ///< vertical voxel size
    float agentRadius = 0.4f;  ///< walls are kept this far away
    float agentHeight = 1.8f;  ///< clearance needed under ceilings
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;        ///< degrees
    float regionMinSize = 8.f;         ///< cells (side of a square); smaller islands are dropped
    float regionMergeSize = 20.f;      ///< cells; smaller regions merge into neighbours
    float edgeMaxLength = 12.f;        ///< longest polygon edge along walls
    float edgeMaxError = 1.3f;         ///< cells; how far simplified walls may stray
    int vertsPerPoly = 6;              ///< 3-6
    float detailSampleDistance = 6.f;  ///< cells; height detail spacing
    float detailSampleMaxError = 1.f;  ///< cells of cellHeight
};

struct NavBuildStats {
    float milliseconds = 0.f;
    bool fromCache = false;            ///< read from the cache folder instead of voxelised
    int gridWidth = 0, gridDepth = 0;  ///< voxels
    int polygons = 0;
    int vertices = 0;
};

struct NavPath {
    bool found = false;    ///< false when either end is off the mesh
    bool partial = false;  ///< the end is unreachable; the path goes to the closest reachable point
    /// Straight-line corners from the (snapped) start to the (snapped) end, both included.
    std::vector<vec3> corners;
    float length() const;
};

struct NavRaycast {
    bool valid = false;    ///< false when the start is off the mesh
    bool blocked = false;  ///< a mesh edge is in the way before the end
    vec3 point{0.f};       ///< where the ray stops: the wall or the end
    vec3 normal{0.f};      ///< of the wall edge, horizontal; zero when not blocked
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    /// Builds from triangles (counter-clockwise seen from above for walkable ground). Replaces the
    /// previous mesh on success and keeps it on failure (logged). Crowds made earlier keep the old one.
    bool build(const std::vector<vec3>& vertices, const std::vector<uint32_t>& indices,
               const NavBuildSettings& settings = {});
    bool isBuilt() const;
    /// Where built meshes are kept, keyed by a hash of the triangles and settings, so geometry that
    /// has not changed is read back instead of built again (a "navmesh" folder inside). Empty keeps
    /// none. A damaged entry is built again and replaced.
    void setCacheFolder(std::string folder);
    /// A read-only folder of the same entries made when the game was built, read where the cache
    /// folder has none (a first start); empty reads none.
    void setShippedFolder(std::string folder);
    const NavBuildStats& stats() const { return stats_; }
    const NavBuildSettings& settings() const { return settings_; }

    /// Half size of the box searched for the mesh around query points (default 2, 4, 2 m).
    vec3 queryExtents() const;
    void setQueryExtents(const vec3& halfExtents);

    /// Closest point on the mesh within queryExtents(), if any.
    std::optional<vec3> nearestPoint(const vec3& point) const;
    NavPath findPath(const vec3& start, const vec3& end) const;
    /// Walks the mesh surface from start towards end (end's height is ignored).
    NavRaycast raycast(const vec3& start, const vec3& end) const;

    /// For NavCrowd: shared so a crowd outlives rebuilds safely.
    std::shared_ptr<nav_internal::MeshData> data() const { return data_; }

private:
    std::shared_ptr<nav_internal::MeshData> data_;
    NavBuildSettings settings_;
    NavBuildStats stats_;
    vec3 extents_{2.f, 4.f, 2.f};
    std::string cacheFolder_, shippedFolder_;

    bool adopt(unsigned char* tile, int tileSize);
};

}  // namespace sp
