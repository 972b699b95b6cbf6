#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/engine/Log.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace sp {

using namespace physics_internal;

ShapeDef ShapeDef::box(const vec3& halfExtents, const vec3& centre) {
    ShapeDef s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    s.centre = centre;
    return s;
}

ShapeDef ShapeDef::sphere(float radius, const vec3& centre) {
    ShapeDef s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    s.centre = centre;
    return s;
}

ShapeDef ShapeDef::capsule(float radius, float height, const vec3& centre) {
    ShapeDef s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.centre = centre;
    return s;
}

ShapeDef ShapeDef::mesh(std::vector<vec3> vertices, std::vector<uint32_t> indices) {
    ShapeDef s;
    s.type = ShapeType::Mesh;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

namespace physics_internal {
namespace {

// Zero-area triangles only cost time in the tree and give no usable normal.
bool degenerate(const vec3& a, const vec3& b, const vec3& c) { return glm::length(glm::cross(b - a, c - a)) < 1e-8f; }

}  // namespace

std::string shapeProblem(const ShapeDef& def) {
    if (!finite(def.centre)) return "shape centre is not finite";
    switch (def.type) {
        case ShapeType::Box:
            if (!finite(def.halfExtents) || !(def.halfExtents.x > 0.f) || !(def.halfExtents.y > 0.f) ||
                !(def.halfExtents.z > 0.f))
                return concat("box half extents must be positive, got (", def.halfExtents.x, ", ", def.halfExtents.y,
                              ", ", def.halfExtents.z, ")");
            return {};
        case ShapeType::Sphere:
            if (!(def.radius > 0.f) || !finite(def.radius))
                return concat("sphere radius must be positive, got ", def.radius);
            return {};
        case ShapeType::Capsule:
            if (!(def.radius > 0.f) || !finite(def.radius))
                return concat("capsule radius must be positive, got ", def.radius);
            if (!(def.height > 0.f) || !finite(def.height))
                return concat("capsule height must be positive, got ", def.height);
            return {};
        case ShapeType::Mesh: {
            if (def.vertices.empty() || def.indices.empty()) return "mesh has no triangles";
            if (def.indices.size() % 3 != 0)
                return concat("mesh index count ", def.indices.size(), " is not a multiple of 3");
            for (const vec3& v : def.vertices)
                if (!finite(v)) return "mesh has a non-finite vertex";
            size_t usable = 0;
            for (size_t i = 0; i < def.indices.size(); i += 3) {
                for (size_t k = 0; k < 3; ++k)
                    if (def.indices[i + k] >= def.vertices.size())
                        return concat("mesh index ", def.indices[i + k], " is past the ", def.vertices.size(),
                                      " vertices");
                const auto& v = def.vertices;
                if (!degenerate(v[def.indices[i]], v[def.indices[i + 1]], v[def.indices[i + 2]])) ++usable;
            }
            if (usable == 0) return "mesh has only zero-area triangles";
            return {};
        }
    }
    return "unknown shape type";
}

OwnedShape buildShape(const ShapeDef& def) {
    OwnedShape out;
    std::unique_ptr<btCollisionShape> primitive;
    switch (def.type) {
        case ShapeType::Box: primitive = std::make_unique<btBoxShape>(toBt(def.halfExtents)); break;
        case ShapeType::Sphere: primitive = std::make_unique<btSphereShape>(def.radius); break;
        case ShapeType::Capsule:
            // A capsule shorter than its diameter degenerates to a sphere.
            primitive = std::make_unique<btCapsuleShape>(def.radius, std::max(0.f, def.height - 2.f * def.radius));
            break;
        case ShapeType::Mesh: {
            // The offset is baked into the vertices: compounds of concave children collide poorly.
            out.meshVertices.reserve(def.vertices.size() * 3);
            for (const vec3& v : def.vertices) {
                const vec3 p = v + def.centre;
                out.meshVertices.insert(out.meshVertices.end(), {p.x, p.y, p.z});
            }
            for (size_t i = 0; i < def.indices.size(); i += 3) {
                const auto& v = def.vertices;
                if (degenerate(v[def.indices[i]], v[def.indices[i + 1]], v[def.indices[i + 2]])) continue;
                for (size_t k = 0; k < 3; ++k) out.meshIndices.push_back(int(def.indices[i + k]));
            }
            out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(int(out.meshIndices.size() / 3),
                                                                             out.meshIndices.data(), int(3 * sizeof(int)),
                                                                             int(def.vertices.size()),
                                                                             out.meshVertices.data(),
                                                                             int(3 * sizeof(btScalar)));
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
            return out;
        }
    }
    if (def.centre == vec3{0.f}) {
        out.shape = std::move(primitive);
        return out;
    }
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btTransform local;
    local.setIdentity();
    local.setOrigin(toBt(def.centre));
    compound->addChildShape(local, primitive.get());
    out.child = std::move(primitive);
    out.shape = std::move(compound);
    return out;
}

}  // namespace physics_internal
}  // namespace sp
