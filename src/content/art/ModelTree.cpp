/*
 * Walks a ModelPart tree depth first, a parent before its children, to count triangles, find a
 * part by name and work out transforms and bounds. The transform walks start from identity and
 * hand each child its parent's accumulated matrix, so the root's own transform is part of the
 * result.
 */
#include "content/art/Models.h"

namespace sp {

namespace {

mat4 localMatrix(const ModelPart& p) { return trsMatrix(p.position, p.rotation, p.scale); }

bool findPath(const ModelPart& p, std::string_view name, const mat4& parent, mat4& out) {
    const mat4 m = parent * localMatrix(p);
    // The match is tested before the children, so of two parts sharing a name the outer one wins,
    // as in findPart.
    if (p.name == name) {
        out = m;
        return true;
    }
    for (const ModelPart& c : p.children)
        if (findPath(c, name, m, out)) return true;
    return false;
}

void addBounds(const ModelPart& p, const mat4& parent, Bounds& out) {
    const mat4 m = parent * localMatrix(p);
    if (p.mesh)
        for (const vec3& v : p.mesh->positions) out.add(vec3(m * vec4(v, 1.f)));
    for (const ModelPart& c : p.children) addBounds(c, m, out);
}

}  // namespace

size_t triangleCount(const ModelPart& root) {
    size_t n = root.mesh ? root.mesh->triangleCount() : 0;
    for (const ModelPart& c : root.children) n += triangleCount(c);
    return n;
}

const ModelPart* findPart(const ModelPart& root, std::string_view name) {
    if (root.name == name) return &root;
    for (const ModelPart& c : root.children)
        if (const ModelPart* p = findPart(c, name)) return p;
    return nullptr;
}

std::optional<mat4> partMatrix(const ModelPart& root, std::string_view name) {
    mat4 m(1.f);
    if (findPath(root, name, mat4(1.f), m)) return m;
    return std::nullopt;
}

Bounds modelBounds(const ModelPart& root) {
    // A tree without meshes returns this box as constructed.
    Bounds b;
    addBounds(root, mat4(1.f), b);
    return b;
}

}  // namespace sp
