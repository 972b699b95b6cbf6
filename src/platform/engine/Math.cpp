/*
 * Converts rotations to Euler angles, builds them from directions, measures angles in degrees and
 * steps vectors or rotations towards a target by a bounded amount. Near-zero lengths return early
 * instead of being divided by. Inputs to asin and acos are clamped, since rounding can push them
 * just past 1 and give NaN.
 */
#include "platform/engine/Math.h"

namespace sp {

vec3 toEuler(const quat& qIn) {
    const quat q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; read X from the element that only it touches.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold Z into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        // With X near +-90 degrees, Y and Z turn about the same line, so only their combination
        // can be recovered.
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        // Rounding noise just below zero would otherwise read as almost a full turn; -90 still
        // becomes 270.
        if (deg >= 359.9995f) deg = 0.f;
        return deg;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

quat lookRotation(const vec3& dirIn, const vec3& upIn) {
    const float len = glm::length(dirIn);
    if (len < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = dirIn / len;
    vec3 r = glm::cross(upIn, f);
    // An up parallel to f gives no right vector, so another axis stands in: kRight when f is
    // nearly vertical, else kUp.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float deltaAngle(float from, float to) {
    // From 350 to 10 the remainder is -340, which the last correction turns into 20.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float angleBetween(const vec3& a, const vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

float signedAngle(const vec3& a, const vec3& b, const vec3& axis) {
    const float ang = angleBetween(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0.f ? -ang : ang;
}

vec3 moveTowards(const vec3& cur, const vec3& target, float maxDelta) {
    const vec3 d = target - cur;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return cur + d / len * maxDelta;
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
    // The dot product gives the cosine of half the angle. Its sign is dropped because q and -q are
    // the same rotation.
    const float full = glm::degrees(2.f * std::acos(std::clamp(std::fabs(glm::dot(from, to)), 0.f, 1.f)));
    if (full < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / full));
}

}  // namespace sp
