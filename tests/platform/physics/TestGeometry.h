// Triangle soups for physics and navigation tests and benchmarks: boxes, ramps and a
// mission-sized map. Triangles are counter-clockwise seen from outside.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace sp::testgeo {

struct Box {
    vec3 centre{0.f};
    vec3 half{0.5f};
};

struct Soup {
    std::vector<vec3> vertices;
    std::vector<uint32_t> indices;

    /// Adds triangle a, b, c flipped if needed so its normal points along outward.
    void addTriangle(const vec3& a, const vec3& b, const vec3& c, const vec3& outward) {
        const auto base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.f;
        indices.insert(indices.end(), {base, flip ? base + 2 : base + 1, flip ? base + 1 : base + 2});
    }
    /// Quad a-b-c-d (in order round its edge) facing outward.
    void addQuad(const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec3& outward) {
        addTriangle(a, b, c, outward);
        addTriangle(a, c, d, outward);
    }
    void addBox(const Box& box) {
        const vec3 lo = box.centre - box.half, hi = box.centre + box.half;
        auto p = [&](int x, int y, int z) { return vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
        addQuad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1), {0, 1, 0});
        addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), {0, -1, 0});
        addQuad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), {1, 0, 0});
        addQuad(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1), {-1, 0, 0});
        addQuad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), {0, 0, 1});
        addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0), {0, 0, -1});
    }
    /// Flat ground square of the given half size at height y.
    void addGround(float halfSize, float y = 0.f) {
        addQuad({-halfSize, y, -halfSize}, {halfSize, y, -halfSize}, {halfSize, y, halfSize}, {-halfSize, y, halfSize},
                {0, 1, 0});
    }
    /// A solid wedge rising along +X from height 0 at x0 to top at x0 + run, width along Z.
    void addRamp(float x0, float run, float top, float zMin, float zMax) {
        const vec3 a{x0, 0, zMin}, b{x0 + run, 0, zMin}, c{x0 + run, top, zMin};
        const vec3 d{x0, 0, zMax}, e{x0 + run, 0, zMax}, f{x0 + run, top, zMax};
        addQuad(a, c, f, d, {-top, run, 0});  // sloped face
        addQuad(b, c, f, e, {1, 0, 0});
        addTriangle(a, b, c, {0, 0, -1});
        addTriangle(d, e, f, {0, 0, 1});
        addQuad(a, b, e, d, {0, -1, 0});
    }
};

/// Deterministic layout of buildings and cover on a square map: about `count` boxes, with a
/// 6 m clear square round the centre so agents and rays have a known free start.
inline std::vector<Box> missionBoxes(int count = 200, float mapSize = 120.f, uint32_t seed = 12345u) {
    uint32_t state = seed;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<Box> boxes;
    const float half = mapSize * 0.5f - 4.f;
    while (int(boxes.size()) < count) {
        const bool building = boxes.size() % 4 == 0;
        Box b;
        b.half = building ? vec3{2.f + 4.f * next(), 3.f + 5.f * next(), 2.f + 4.f * next()}
                          : vec3{0.4f + 0.8f * next(), 0.5f + 0.4f * next(), 0.4f + 0.8f * next()};
        b.centre = {(next() * 2.f - 1.f) * half, b.half.y, (next() * 2.f - 1.f) * half};
        if (std::abs(b.centre.x) < 3.f + b.half.x && std::abs(b.centre.z) < 3.f + b.half.z) continue;
        boxes.push_back(b);
    }
    return boxes;
}

/// Ground plus missionBoxes() as one soup.
inline Soup missionMap(int count = 200, float mapSize = 120.f) {
    Soup s;
    s.addGround(mapSize * 0.5f);
    for (const Box& b : missionBoxes(count, mapSize)) s.addBox(b);
    return s;
}

}  // namespace sp::testgeo
