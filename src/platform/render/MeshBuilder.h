// Models meshes out of transformed, coloured primitives (guns, robots, crates, buildings).
#pragma once

#include "platform/render/Mesh.h"

namespace sp {

class MeshBuilder {
public:
    /// Appends part transformed by `transform` with its vertex colours multiplied by `color`.
    /// Normals follow the inverse transpose; mirroring transforms keep the winding outward.
    MeshBuilder& add(const MeshData& part, const glm::mat4& transform = glm::mat4(1.f), const glm::vec4& color = kWhite);
    /// Shorthands: a primitive placed at position with rotation, in colour.
    MeshBuilder& box(const glm::vec3& size, const glm::vec3& position, const glm::vec4& color,
                     const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    MeshBuilder& cylinder(float radius, float height, const glm::vec3& position, const glm::vec4& color,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), int segments = 12);
    MeshBuilder& sphere(float radius, const glm::vec3& position, const glm::vec4& color, int segments = 12,
                        int rings = 8);

    const MeshData& data() const { return data_; }
    /// Hands the mesh over and leaves the builder empty.
    MeshData take();

private:
    MeshData data_;
};

}  // namespace sp
