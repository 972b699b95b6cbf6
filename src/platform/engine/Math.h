// Math conventions of the game: Y up, forward is +Z, right is +X (a yaw of +90 degrees turns
// forward into right). Euler angles are in degrees and apply Z, then X, then Y.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace sp {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kForward{0.f, 0.f, 1.f};
inline constexpr vec3 kRight{1.f, 0.f, 0.f};
inline constexpr vec3 kUp{0.f, 1.f, 0.f};
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees (Z first, then X, then Y).
inline quat fromEuler(const vec3& deg) {
    const vec3 r = deg * kDeg2Rad;
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

/// Euler angles in degrees, each in [0, 360), matching fromEuler.
vec3 toEuler(const quat& q);

/// A rotation whose forward looks along dir with the given up.
quat lookRotation(const vec3& dir, const vec3& up = kUp);

inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + std::copysign(maxDelta, target - cur);
}
/// Shortest signed difference between two angles in degrees, in [-180, 180].
float deltaAngle(float from, float to);
/// Signed angle in degrees from a to b around axis.
float signedAngle(const vec3& a, const vec3& b, const vec3& axis);
/// Unsigned angle in degrees between two vectors.
float angleBetween(const vec3& a, const vec3& b);
vec3 moveTowards(const vec3& cur, const vec3& target, float maxDelta);
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);

}  // namespace sp
