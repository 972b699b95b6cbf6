// Shapes as signed distance fields: coverage = 0.5 - distance gives one pixel of anti-aliasing.
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Turns clock angles in degrees into radians and back again.
constexpr float kPi = 3.14159265358979f;

// Takes a distance in pixels, negative inside. A pixel centre 0.5 or more inside the edge is fully
// covered, one on the edge gets half, and one 0.25 outside gets 0.25.
float cover(float sdf) { return std::clamp(0.5f - sdf, 0.f, 1.f); }

// q is how far the point lies beyond the box on each axis. Outside, the positive parts form the
// distance to the nearest edge or corner; inside, the larger negative part wins. With half (4, 2),
// an offset of (7, 6) gives q = (3, 4) and distance 5, while (3, 0) gives q = (-1, -2) and
// distance -1.
float sdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
    const glm::vec2 q = glm::abs(p - c) - half;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f);
}

float sdRoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    // Keeps half - r from going negative. A radius beyond the shorter half side therefore gives a
    // pill shape.
    r = std::clamp(r, 0.f, std::min(half.x, half.y));
    // Measures to a box shrunk by r, then moves the boundary back out by r, which rounds the
    // corners and leaves the straight sides in place.
    return sdBox(p, c, half - r) - r;
}

float sdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // t is the position of the nearest point along the segment, held to its ends. When a and b
    // coincide it stays 0, which avoids dividing by zero and leaves the distance to a single
    // point.
    const float t = len2 > 0.f ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return glm::length(pa - ba * t);
}

// Direction of an angle measured clockwise from the top, in image space (y down).
glm::vec2 clockDir(float deg) {
    const float r = deg * kPi / 180.f;
    // 0 degrees gives (0, -1), which is up, and 90 gives (1, 0), which is right.
    return {std::sin(r), -std::cos(r)};
}

// Signed distance to the wedge between two clock angles (negative inside); p relative to the apex.
float sdWedge(glm::vec2 p, float startDeg, float sweepDeg) {
    // A full turn has no edges to measure. The huge negative value always loses in the max() calls
    // of arc and fillSector, so just the radial limit counts.
    if (sweepDeg >= 360.f) return -1e9f;
    const glm::vec2 u0 = clockDir(startDeg), u1 = clockDir(startDeg + sweepDeg);
    auto rayDist = [&](glm::vec2 u) {
        const float along = glm::dot(p, u);
        // Ahead of the apex the cross product with the unit direction is the perpendicular
        // distance to the edge. Behind it the nearest point of the ray is the apex itself.
        return along > 0.f ? std::fabs(p.x * u.y - p.y * u.x) : glm::length(p);
    };
    // Inverts clockDir, then measures from the start edge. fmod keeps the sign, so negative
    // results need a further turn: a point at 10 degrees with start 350 gives -340, then 20.
    float ang = std::atan2(p.x, -p.y) * 180.f / kPi - startDeg;
    ang = std::fmod(ang, 360.f);
    if (ang < 0.f) ang += 360.f;
    const float d = std::min(rayDist(u0), rayDist(u1));
    return ang <= sweepDeg ? -d : d;
}

// Sweep normalised to [0, 360] with a negative sweep turned into a positive one from its far end.
void normaliseSweep(float& start, float& sweep) {
    // Start 90 with sweep -30 becomes start 60 with sweep 30, the same wedge. sdWedge relies on a
    // sweep that is not negative.
    if (sweep < 0.f) {
        start += sweep;
        sweep = -sweep;
    }
    sweep = std::min(sweep, 360.f);
}

}  // namespace

template <class F>
void Image::shade(float x0, float y0, float x1, float y1, const glm::vec4& color, F&& coverage) {
    // Callers pass the bare bounds of the shape, and one spare pixel per side leaves room for the
    // soft edge. Clamping to the image keeps blend within its pixels, and a shape wholly outside
    // gives empty loops. ix1 and iy1 are exclusive.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Coverage is sampled at the pixel centre, hence the half-pixel offset.
            const float c = coverage(glm::vec2(x + 0.5f, y + 0.5f));
            if (c > 0.f) blend(x, y, color, c);
        }
}

void Image::fillRect(const Rect& r, const glm::vec4& color) {
    if (r.empty()) return;
    const glm::vec2 c = r.center(), half(r.w * 0.5f, r.h * 0.5f);
    // Separable edge coverage is exact for axis-aligned edges, corners included.
    shade(r.x, r.y, r.right(), r.bottom(), color, [&](glm::vec2 p) {
        // Each component is the distance in from the nearer edge plus half a pixel. With the right
        // edge at x = 10.25, pixel 10 has its centre at 10.5, so d.x is -0.25 + 0.5 = 0.25.
        const glm::vec2 d = half - glm::abs(p - c) + 0.5f;
        return std::clamp(d.x, 0.f, 1.f) * std::clamp(d.y, 0.f, 1.f);
    });
}

void Image::fillRoundedRect(const Rect& r, float radius, const glm::vec4& color) {
    if (r.empty()) return;
    const glm::vec2 c = r.center(), half(r.w * 0.5f, r.h * 0.5f);
    shade(r.x, r.y, r.right(), r.bottom(), color, [&](glm::vec2 p) { return cover(sdRoundBox(p, c, half, radius)); });
}

void Image::strokeRoundedRect(const Rect& r, float radius, float thickness, const glm::vec4& color) {
    if (r.empty() || thickness <= 0.f) return;
    const glm::vec2 c = r.center(), half(r.w * 0.5f, r.h * 0.5f);
    // The stroke straddles the outline, half inside and half outside, so the bounds passed below
    // grow by t.
    const float t = thickness * 0.5f;
    // fabs turns the signed distance into the distance from the outline on either side;
    // subtracting t makes it negative within the band.
    shade(r.x - t, r.y - t, r.right() + t, r.bottom() + t, color,
          [&](glm::vec2 p) { return cover(std::fabs(sdRoundBox(p, c, half, radius)) - t); });
}

void Image::fillCircle(glm::vec2 center, float radius, const glm::vec4& color) {
    if (radius <= 0.f) return;
    shade(center.x - radius, center.y - radius, center.x + radius, center.y + radius, color,
          [&](glm::vec2 p) { return cover(glm::length(p - center) - radius); });
}

void Image::strokeCircle(glm::vec2 center, float radius, float thickness, const glm::vec4& color) {
    // A 360 degree sweep removes both the wedge test and the caps, leaving a plain ring.
    arc(center, radius, thickness, 0.f, 360.f, color);
}

void Image::arc(glm::vec2 center, float radius, float thickness, float startDeg, float sweepDeg, const glm::vec4& color,
                bool roundCaps) {
    if (radius <= 0.f || thickness <= 0.f || sweepDeg == 0.f) return;
    normaliseSweep(startDeg, sweepDeg);
    const float t = thickness * 0.5f, outer = radius + t;
    const glm::vec2 capA = center + clockDir(startDeg) * radius;
    const glm::vec2 capB = center + clockDir(startDeg + sweepDeg) * radius;
    const bool caps = roundCaps && sweepDeg < 360.f;
    shade(center.x - outer, center.y - outer, center.x + outer, center.y + outer, color, [&](glm::vec2 p) {
        const glm::vec2 q = p - center;
        float d = std::max(std::fabs(glm::length(q) - radius) - t, sdWedge(q, startDeg, sweepDeg));
        if (caps) d = std::min({d, glm::length(p - capA) - t, glm::length(p - capB) - t});
        return cover(d);
    });
}

void Image::fillSector(glm::vec2 center, float radius, float startDeg, float sweepDeg, const glm::vec4& color) {
    if (radius <= 0.f || sweepDeg == 0.f) return;
    normaliseSweep(startDeg, sweepDeg);
    shade(center.x - radius, center.y - radius, center.x + radius, center.y + radius, color, [&](glm::vec2 p) {
        const glm::vec2 q = p - center;
        // Intersects the disc with the wedge to make a pie slice, with a soft edge on the arc and
        // on both straight sides.
        return cover(std::max(glm::length(q) - radius, sdWedge(q, startDeg, sweepDeg)));
    });
}

void Image::line(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color) {
    if (thickness <= 0.f) return;
    const float t = thickness * 0.5f;
    // Subtracting t from the distance to the segment gives round ends that reach t past a and b.
    shade(std::min(a.x, b.x) - t, std::min(a.y, b.y) - t, std::max(a.x, b.x) + t, std::max(a.y, b.y) + t, color,
          [&](glm::vec2 p) { return cover(sdSegment(p, a, b) - t); });
}

void Image::fillPolygon(const std::vector<glm::vec2>& pts, const glm::vec4& color) {
    if (pts.size() < 3) return;
    // Starts inverted so that the first point sets both limits.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    shade(lo.x, lo.y, hi.x, hi.y, color, [&](glm::vec2 p) {
        float d = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the outline closes by itself without a
        // repeated first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2 a = pts[j], b = pts[i];
            d = std::min(d, sdSegment(p, a, b));
            // Even-odd test: each edge crossed to the right of p flips the state, so areas
            // overlapped twice become holes. The uneven comparison counts a shared vertex once and
            // skips horizontal edges, which also keeps the division from dividing by zero.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return cover(inside ? -d : d);
    });
}

void Image::fillGradient(const Rect& r, const glm::vec4& c0, const glm::vec4& c1, bool vertical) {
    if (r.empty()) return;
    // The colour changes per pixel, so this loops by itself instead of using shade. Rounding
    // outwards already takes in each pixel the rectangle touches.
    const int ix0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(r.right())));
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(r.bottom())));
    const glm::vec2 c = r.center(), half(r.w * 0.5f, r.h * 0.5f);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const glm::vec2 d = half - glm::abs(p - c) + 0.5f;
            const float cov = std::clamp(d.x, 0.f, 1.f) * std::clamp(d.y, 0.f, 1.f);
            // Measured at pixel centres, so the end colours are not quite reached: a height of 4
            // from y = 0 gives 0.125 on the first row and 0.875 on the last.
            const float t = vertical ? (p.y - r.y) / r.h : (p.x - r.x) / r.w;
            blend(x, y, glm::mix(c0, c1, std::clamp(t, 0.f, 1.f)), cov);
        }
}

void Image::fillRadialGradient(glm::vec2 center, float radius, const glm::vec4& inner, const glm::vec4& outer) {
    if (radius <= 0.f) return;
    const int ix0 = std::max(0, static_cast<int>(std::floor(center.x - radius)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(center.y - radius)));
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(center.x + radius)));
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(center.y + radius)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float dist = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - center);
            const float cov = cover(dist - radius);
            // The blend reaches the outer colour at the rim. Soft edge pixels have centres up to
            // half a pixel beyond it, so the ratio is clamped.
            if (cov > 0.f) blend(x, y, glm::mix(inner, outer, std::clamp(dist / radius, 0.f, 1.f)), cov);
        }
}

}  // namespace sp
