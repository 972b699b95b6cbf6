/*
 * Gathers transformed, coloured parts into one growing mesh. The shorthands make a primitive
 * around the origin and send it through the same add step, which bakes in the transform and tint
 * and shifts the indices past the vertices already there. Parts are copied in, so they can be
 * reused, and taking the result leaves the builder ready for another model.
 */
#include "platform/render/MeshBuilder.h"

#include <utility>

namespace sp {

MeshBuilder& MeshBuilder::add(const MeshData& part, const glm::mat4& transform, const glm::vec4& color) {
    const glm::mat3 linear(transform);
    // Under uneven scaling the plain matrix would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(linear));
    // A negative determinant means the transform mirrors, which reverses the winding of each
    // triangle.
    const bool mirrored = glm::determinant(linear) < 0.f;
    const auto base = static_cast<uint32_t>(data_.positions.size());
    const size_t n = part.positions.size();
    // Normals and colours are always filled so parts with and without them can be mixed.
    data_.normals.resize(base, glm::vec3(0.f, 1.f, 0.f));
    data_.colors.resize(base, kWhite);
    data_.uvs.resize(base, glm::vec2(0.f));
    for (size_t i = 0; i < n; ++i) {
        data_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.f)));
        glm::vec3 nrm = i < part.normals.size() ? normalMat * part.normals[i] : glm::vec3(0.f, 1.f, 0.f);
        // Scaling changes the length of a normal, so it is brought back to 1.
        const float len = glm::length(nrm);
        data_.normals.push_back(len > 0.f ? nrm / len : glm::vec3(0.f, 1.f, 0.f));
        data_.colors.push_back((i < part.colors.size() ? part.colors[i] : kWhite) * color);
        data_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.f));
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        data_.indices.push_back(base + a);
        // Swapping the last two corners undoes the reversal of a mirroring transform.
        data_.indices.push_back(base + (mirrored ? c : b));
        data_.indices.push_back(base + (mirrored ? b : c));
    }
    return *this;
}

MeshBuilder& MeshBuilder::box(const glm::vec3& size, const glm::vec3& position, const glm::vec4& color,
                              const glm::quat& rotation) {
    return add(mesh::box(size), trsMatrix(position, rotation), color);
}

MeshBuilder& MeshBuilder::cylinder(float radius, float height, const glm::vec3& position, const glm::vec4& color,
                                   const glm::quat& rotation, int segments) {
    return add(mesh::cylinder(radius, radius, height, segments), trsMatrix(position, rotation), color);
}

MeshBuilder& MeshBuilder::sphere(float radius, const glm::vec3& position, const glm::vec4& color, int segments,
                                 int rings) {
    return add(mesh::sphere(radius, segments, rings), trsMatrix(position), color);
}

MeshData MeshBuilder::take() {
    MeshData out = std::move(data_);
    // A moved-from vector need not be empty, so the reset ensures that the next part starts at
    // index 0.
    data_ = MeshData{};
    return out;
}

}  // namespace sp
