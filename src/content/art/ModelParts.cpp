#include "content/art/ModelParts_internal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace sp {

namespace {

uint64_t meshHash(const MeshData& m) {
    // FNV-1a over every array: identical meshes come from the same code with the same numbers.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
        h = (h ^ bytes) * 1099511628211ull;
    };
    mix(m.positions.data(), m.positions.size() * sizeof(m.positions[0]));
    mix(m.normals.data(), m.normals.size() * sizeof(m.normals[0]));
    mix(m.colors.data(), m.colors.size() * sizeof(m.colors[0]));
    mix(m.uvs.data(), m.uvs.size() * sizeof(m.uvs[0]));
    mix(m.indices.data(), m.indices.size() * sizeof(m.indices[0]));
    return h;
}

bool sameMesh(const MeshData& a, const MeshData& b) {
    return a.positions == b.positions && a.normals == b.normals && a.colors == b.colors && a.uvs == b.uvs &&
           a.indices == b.indices;
}

std::atomic<size_t> g_modelled{0};

}  // namespace

size_t meshesModelled() { return g_modelled.load(); }

std::shared_ptr<const MeshData> shareMesh(MeshData mesh) {
    ++g_modelled;
    static std::mutex mutex;
    static std::unordered_multimap<uint64_t, std::weak_ptr<const MeshData>> alive;
    const uint64_t key = meshHash(mesh);
    std::lock_guard<std::mutex> lock(mutex);
    auto [first, last] = alive.equal_range(key);
    for (auto it = first; it != last;) {
        if (auto kept = it->second.lock()) {
            if (sameMesh(*kept, mesh)) return kept;
            ++it;
        } else {
            it = alive.erase(it);
        }
    }
    // Built by appending: the arrays' spare room would stay with the mesh for its whole life.
    mesh.positions.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.uvs.shrink_to_fit();
    mesh.indices.shrink_to_fit();
    auto made = std::make_shared<const MeshData>(std::move(mesh));
    // Meshes of unloaded scenes leave entries behind; clear them out now and then.
    static size_t sweepAt = 256;
    if (alive.size() >= sweepAt) {
        std::erase_if(alive, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<size_t>(256, alive.size() * 2);
    }
    alive.emplace(key, made);
    return made;
}

}  // namespace sp

namespace sp::art {

MeshPtr finish(MeshBuilder& b) { return shareMesh(b.take()); }

ModelPart part(std::string name, MeshPtr mesh, const vec3& position, const quat& rotation) {
    ModelPart p;
    p.name = std::move(name);
    p.mesh = std::move(mesh);
    p.position = position;
    p.rotation = rotation;
    return p;
}

ModelPart empty(std::string name, const vec3& position) { return part(std::move(name), nullptr, position); }

quat yToZ() { return glm::angleAxis(glm::radians(90.f), kRight); }
quat yToX() { return glm::angleAxis(glm::radians(-90.f), kForward); }

quat yTo(const vec3& dir) {
    const float len = glm::length(dir);
    if (len <= 0.f) return quat(1, 0, 0, 0);
    const vec3 d = dir / len;
    const float c = glm::dot(kUp, d);
    if (c < -0.9999f) return glm::angleAxis(glm::radians(180.f), kRight);
    return glm::normalize(quat(1.f + c, glm::cross(kUp, d)));
}

void beam(MeshBuilder& b, const vec3& from, const vec3& to, float width, float depth, const vec4& colour) {
    const vec3 d = to - from;
    b.box(vec3(width, glm::length(d), depth), (from + to) * 0.5f, colour, yTo(d));
}

void tube(MeshBuilder& b, const vec3& from, const vec3& to, float radius, const vec4& colour, int segments) {
    const vec3 d = to - from;
    b.cylinder(radius, glm::length(d), (from + to) * 0.5f, colour, yTo(d), segments);
}

void frustum(MeshBuilder& b, float rBottom, float rTop, float height, const vec3& position, const vec4& colour,
             const quat& rotation, int segments) {
    b.add(mesh::cylinder(rBottom, rTop, height, segments), trsMatrix(position, rotation), colour);
}

MeshData prism(const std::vector<vec2>& zy, float length) {
    MeshData m;
    if (zy.size() < 3) return m;
    const float h = std::fabs(length) * 0.5f;
    vec2 centre(0.f);
    for (const vec2& p : zy) centre += p;
    centre /= static_cast<float>(zy.size());
    const vec3 inside(0.f, centre.y, centre.x);
    auto addFace = [&](std::vector<vec3> poly) {
        vec3 n(0.f), mid(0.f);
        for (size_t i = 0; i < poly.size(); ++i) {
            n += glm::cross(poly[i], poly[(i + 1) % poly.size()]);
            mid += poly[i];
        }
        mid /= static_cast<float>(poly.size());
        const float len = glm::length(n);
        if (len < 1e-9f) return;
        n /= len;
        if (glm::dot(n, mid - inside) < 0.f) {
            std::reverse(poly.begin(), poly.end());
            n = -n;
        }
        const auto base = static_cast<uint32_t>(m.positions.size());
        for (const vec3& p : poly) {
            m.positions.push_back(p);
            m.normals.push_back(n);
        }
        for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
            m.indices.push_back(base);
            m.indices.push_back(base + i);
            m.indices.push_back(base + i + 1);
        }
    };
    std::vector<vec3> left, right;
    for (const vec2& p : zy) {
        left.push_back({-h, p.y, p.x});
        right.push_back({h, p.y, p.x});
    }
    addFace(left);
    addFace(right);
    for (size_t i = 0; i < zy.size(); ++i) {
        const size_t j = (i + 1) % zy.size();
        addFace({left[i], left[j], right[j], right[i]});
    }
    return m;
}

vec4 tone(const vec4& c, float k) {
    const vec3 target = k >= 0.f ? vec3(1.f) : vec3(0.f);
    return vec4(glm::mix(vec3(c), target, std::min(std::fabs(k), 1.f)), c.w);
}

float checked(float v, float lo, float hi, float fallback, const char* what) {
    if (std::isnan(v)) {
        logWarning("art: ", what, " is not a number; using ", fallback);
        return fallback;
    }
    if (v < lo || v > hi) {
        const float c = std::clamp(v, lo, hi);
        logWarning("art: ", what, " ", v, " is outside ", lo, "..", hi, "; using ", c);
        return c;
    }
    return v;
}

}  // namespace sp::art
