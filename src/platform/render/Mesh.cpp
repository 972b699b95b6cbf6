#include "platform/render/Mesh.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Corner {
    glm::vec3 p;
    glm::vec2 uv;
};

// One flat face (a planar convex polygon) with its own vertices. `inside` is a point inside the
// convex solid: the face is turned to point away from it, so callers need not care about order.
void face(MeshData& m, std::vector<Corner> poly, const glm::vec3& inside) {
    if (poly.size() < 3) return;
    glm::vec3 n(0.f), centroid(0.f);
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec3& a = poly[i].p;
        const glm::vec3& b = poly[(i + 1) % poly.size()].p;
        // Newell's method: robust for any planar polygon, degenerate corners included.
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        centroid += a;
    }
    // The average of the corners lies within a convex face, so the direction from the inside point
    // to it tells which way is out.
    centroid /= static_cast<float>(poly.size());
    const float len = glm::length(n);
    if (len < 1e-12f) return;  // zero-area face (a cone tip band, say)
    n /= len;
    // Newell's normal follows the same right-hand rule as cross(b - a, c - a): flip inward faces.
    if (glm::dot(n, centroid - inside) < 0.f) {
        // Corner order and normal are flipped together, so winding and lighting keep agreeing.
        std::reverse(poly.begin(), poly.end());
        n = -n;
    }
    // Taken before the corners are added, since the indices below count from the first of them.
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const Corner& c : poly) {
        m.positions.push_back(c.p);
        m.normals.push_back(n);
        m.colors.push_back(kWhite);
        m.uvs.push_back(c.uv);
    }
    // A fan from the first corner: four corners give triangles 0 1 2 and 0 2 3. This holds for
    // convex polygons.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + i);
        m.indices.push_back(base + i + 1);
    }
}

// One point of the outline: its distance from the Y axis and its height.
struct ProfilePoint {
    float radius, y;
};

// Surface of revolution around Y from a bottom-to-top profile; every band is a ring of flat quads
// (triangles where the radius is zero).
MeshData lathe(const std::vector<ProfilePoint>& profile, int segments, const glm::vec3& inside) {
    MeshData m;
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    float total = 0.f;
    std::vector<float> along(profile.size(), 0.f);
    for (size_t i = 1; i < profile.size(); ++i) {
        // v follows the length along the profile, so bands of different size get texture in
        // proportion. A cylinder of radius 0.5 and height 1 has lengths 0.5, 1 and 0.5, giving v =
        // 0, 0.25, 0.75 and 1.
        total += std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
        along[i] = total;
    }
    auto at = [](const ProfilePoint& p, float ang) {
        // Angle 0 points to +Z and grows towards +X.
        return glm::vec3(p.radius * std::sin(ang), p.y, p.radius * std::cos(ang));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint &p0 = profile[i], &p1 = profile[i + 1];
        // A profile without length gets v = 0 rather than a division by zero.
        const float v0 = total > 0.f ? along[i] / total : 0.f, v1 = total > 0.f ? along[i + 1] / total : 0.f;
        for (int s = 0; s < segments; ++s) {
            const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            const float a0 = u0 * 2.f * kPi, a1 = u1 * 2.f * kPi;
            std::vector<Corner> poly;
            // A ring of radius 0 is one point, so its second corner is left out and the quad
            // becomes a triangle. If both rings are points, two corners remain and face drops
            // them.
            poly.push_back({at(p0, a0), {u0, v0}});
            if (p0.radius > 0.f) poly.push_back({at(p0, a1), {u1, v0}});
            poly.push_back({at(p1, a1), {u1, v1}});
            if (p1.radius > 0.f) poly.push_back({at(p1, a0), {u0, v1}});
            face(m, std::move(poly), inside);
        }
    }
    return m;
}

}  // namespace

Bounds MeshData::bounds() const {
    if (positions.empty()) return releasedBounds;
    Bounds b;
    for (const glm::vec3& p : positions) b.add(p);
    return b;
}

void MeshData::release() {
    if (!drawOnly || positions.empty()) return;
    releasedBounds = bounds();
    MeshData gone;
    gone.drawOnly = true;
    gone.releasedBounds = releasedBounds;
    *this = std::move(gone);
}

// Checks run in order and the first problem is returned. The vertex count comes first because the
// later checks compare with it.
std::string MeshData::validate() const {
    const size_t n = positions.size();
    if (n == 0) return "no vertices";
    if (!normals.empty() && normals.size() != n) return concat(normals.size(), " normals for ", n, " vertices");
    if (!colors.empty() && colors.size() != n) return concat(colors.size(), " colours for ", n, " vertices");
    if (!uvs.empty() && uvs.size() != n) return concat(uvs.size(), " uvs for ", n, " vertices");
    if (indices.empty() || indices.size() % 3 != 0) return concat(indices.size(), " indices (not whole triangles)");
    for (uint32_t i : indices)
        if (i >= n) return concat("index ", i, " out of range (", n, " vertices)");
    return {};
}

void MeshData::makeFlat() {
    MeshData out;
    // Triangles with an index out of range are dropped, as are one or two leftover indices.
    // Vertices used by no triangle vanish too.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        if (ia >= positions.size() || ib >= positions.size() || ic >= positions.size()) continue;
        const glm::vec3 c = glm::cross(positions[ib] - positions[ia], positions[ic] - positions[ia]);
        const float len = glm::length(c);
        // A triangle without area has no direction, so it gets an upward normal instead of a
        // division by zero.
        const glm::vec3 n = len > 0.f ? c / len : glm::vec3(0.f, 1.f, 0.f);
        for (uint32_t i : {ia, ib, ic}) {
            out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
            out.positions.push_back(positions[i]);
            out.normals.push_back(n);
            // Tested per vertex, so a missing or short colour array is filled with white.
            out.colors.push_back(i < colors.size() ? colors[i] : kWhite);
            out.uvs.push_back(i < uvs.size() ? uvs[i] : glm::vec2(0.f));
        }
    }
    *this = std::move(out);
}

void MeshData::append(const MeshData& o) {
    const size_t n = positions.size(), on = o.positions.size();
    auto merge = [&](auto& mine, const auto& theirs, auto fallback) {
        if (mine.empty() && theirs.empty()) return;
        mine.resize(n, fallback);
        if (theirs.size() == on)
            mine.insert(mine.end(), theirs.begin(), theirs.end());
        else
            mine.resize(n + on, fallback);
    };
    merge(normals, o.normals, glm::vec3(0.f, 1.f, 0.f));
    merge(colors, o.colors, kWhite);
    merge(uvs, o.uvs, glm::vec2(0.f));
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    for (uint32_t i : o.indices) indices.push_back(i + static_cast<uint32_t>(n));
}

namespace mesh {

MeshData box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = glm::abs(size) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.f, -1.f}) {
            glm::vec3 n(0.f);
            n[axis] = sign;
            // The other two axes in cyclic order: for axis 1 (Y) they are 2 (Z) and 0 (X).
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::vector<Corner> poly;
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& c : corners) {
                // n has one non-zero component, so this sets the position on the face's axis; the
                // next two lines fill in the others.
                glm::vec3 p = n * h;
                p[ua] = c.x * h[ua];
                p[va] = c.y * h[va];
                // Maps corner signs from -1..1 to uvs from 0..1.
                poly.push_back({p, (c + 1.f) * 0.5f});
            }
            face(m, std::move(poly), glm::vec3(0.f));
        }
    return m;
}

MeshData plane(const glm::vec2& size, int divisions) {
    MeshData m;
    // The cap limits the mesh to 65536 quads, which is 262144 vertices.
    divisions = std::clamp(divisions, 1, 256);
    const glm::vec2 h = glm::abs(size) * 0.5f;
    for (int iz = 0; iz < divisions; ++iz)
        for (int ix = 0; ix < divisions; ++ix) {
            const float u0 = static_cast<float>(ix) / divisions, u1 = static_cast<float>(ix + 1) / divisions;
            const float v0 = static_cast<float>(iz) / divisions, v1 = static_cast<float>(iz + 1) / divisions;
            auto p = [&](float u, float v) { return glm::vec3(-h.x + u * 2.f * h.x, 0.f, -h.y + v * 2.f * h.y); };
            // A plane encloses nothing, so a point below it serves as the inside and makes the
            // quads face +Y.
            face(m, {{p(u0, v0), {u0, v0}}, {p(u0, v1), {u0, v1}}, {p(u1, v1), {u1, v1}}, {p(u1, v0), {u1, v0}}},
                 glm::vec3(0.f, -1.f, 0.f));
        }
    return m;
}

MeshData cylinder(float radiusBottom, float radiusTop, float height, int segments) {
    const float hh = std::fabs(height) * 0.5f;
    const float rb = std::fabs(radiusBottom), rt = std::fabs(radiusTop);
    // The caps are bands of the same profile, running from the axis to the rim and back. A zero
    // radius makes a cone, whose collapsed cap is dropped by face.
    return lathe({{0.f, -hh}, {rb, -hh}, {rt, hh}, {0.f, hh}}, segments, glm::vec3(0.f));
}

MeshData sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * static_cast<float>(i) / rings;  // 0 at the south pole
        profile.push_back({i == 0 || i == rings ? 0.f : std::fabs(radius) * std::sin(a),
                           -std::fabs(radius) * std::cos(a)});
    }
    return lathe(profile, segments, glm::vec3(0.f));
}

MeshData capsule(float radius, float height, int segments, int rings) {
    radius = std::fabs(radius);
    rings = std::max(rings, 1);
    // Radius 0.5 with height 2 gives 0.5. A height below the diameter gives 0, and the capsule
    // becomes a sphere.
    const float half = std::max(std::fabs(height) * 0.5f - radius, 0.f);  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {  // bottom cap, pole to equator
        const float a = 0.5f * kPi * static_cast<float>(i) / rings;
        profile.push_back({i == 0 ? 0.f : radius * std::sin(a), -half - radius * std::cos(a)});
    }
    for (int i = 0; i <= rings; ++i) {  // top cap, equator to pole
        const float a = 0.5f * kPi * static_cast<float>(i) / rings;
        profile.push_back({i == rings ? 0.f : radius * std::cos(a), half + radius * std::sin(a)});
    }
    // Both caps contribute an equator point: index rings is the bottom one and rings + 1 the top
    // one.
    if (half <= 0.f) profile.erase(profile.begin() + rings + 1);  // no straight band: drop the duplicate
    return lathe(profile, segments, glm::vec3(0.f));
}

MeshData wedge(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = glm::abs(size) * 0.5f;
    const glm::vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);  // front bottom edge
    const glm::vec3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);    // back bottom edge
    const glm::vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // back top edge
    // The centroid of the triangular cross-section. The origin would not do, because it lies on
    // the slope and could not tell that face's two sides apart.
    const glm::vec3 inside(0.f, -h.y / 3.f, h.z / 3.f);
    face(m, {{fl, {0, 0}}, {fr, {1, 0}}, {br, {1, 1}}, {bl, {0, 1}}}, inside);  // bottom
    face(m, {{bl, {0, 0}}, {br, {1, 0}}, {tr, {1, 1}}, {tl, {0, 1}}}, inside);  // back
    face(m, {{fl, {0, 0}}, {fr, {1, 0}}, {tr, {1, 1}}, {tl, {0, 1}}}, inside);  // slope
    face(m, {{fl, {0, 0}}, {bl, {1, 0}}, {tl, {1, 1}}}, inside);                // left
    face(m, {{fr, {0, 0}}, {br, {1, 0}}, {tr, {1, 1}}}, inside);                // right
    return m;
}

}  // namespace mesh
}  // namespace sp
