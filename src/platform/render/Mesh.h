// Triangle meshes on the CPU and the low-poly primitives content is modelled from.
// Winding: cross(b - a, c - a) of every triangle points out of the surface.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

/// Per-vertex attributes in parallel arrays. normals, colors and uvs are either empty or as long
/// as positions; missing colours read as white, missing uvs as 0.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    /// Set by a maker with no other use for the arrays: once uploaded for drawing they go (a
    /// software driver keeps its own copy). Never set where the headless renderer or code reads them.
    bool drawOnly = false;
    Bounds releasedBounds;  ///< what bounds() gives once released

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return positions.empty() || indices.empty(); }
    Bounds bounds() const;
    /// Empty string when the arrays agree and every index is in range; else what is wrong.
    std::string validate() const;
    /// Gives every triangle its own three vertices with the face normal (the flat look).
    void makeFlat();
    /// Appends another mesh as is.
    void append(const MeshData& other);
    /// Lets a draw-only mesh's arrays go, keeping its bounds; nothing for any other mesh.
    void release();
};

namespace mesh {

/// Box centred on the origin; size in metres.
MeshData box(const glm::vec3& size = glm::vec3(1.f));
/// Square in the XZ plane facing +Y, centred on the origin, split into divisions x divisions quads.
MeshData plane(const glm::vec2& size = glm::vec2(1.f), int divisions = 1);
/// Y-axis cylinder (a cone or frustum when the radii differ) centred on the origin, capped.
MeshData cylinder(float radiusBottom = 0.5f, float radiusTop = 0.5f, float height = 1.f, int segments = 12);
/// Latitude/longitude sphere with flat facets.
MeshData sphere(float radius = 0.5f, int segments = 12, int rings = 8);
/// Y-axis capsule; height is the full height including both caps (at least 2 * radius).
MeshData capsule(float radius = 0.5f, float height = 2.f, int segments = 12, int rings = 4);
/// Ramp with its slope rising towards +Z: full height at the back (+Z) face, zero at the front.
MeshData wedge(const glm::vec3& size = glm::vec3(1.f));

}  // namespace mesh
}  // namespace sp
