// moveCapsule: the motor's movement as a pure function of the collision query.
//
// A move is an up pass (rising part of the displacement plus the step lift), a horizontal
// collide-and-slide, and a down pass (falling part, the lift back, and ground snapping). When
// the lift ends on something too steep to stand on, the move is redone without it, which is
// what keeps the motor off steep slopes it could otherwise climb in stepOffset bites.
#include "platform/physics/CharacterMotor.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;

struct Context {
    const CollisionQuery& query;
    const MotorSettings& s;
    float cosLimit;
};

struct Sweep {
    float moved = 0.f;
    std::optional<RaycastHit> hit;
};

// Hits are looked for skinWidth further than the move so a resting contact is still seen. The
// stop keeps skinWidth to the surface along its normal, whatever angle it is met at.
Sweep sweepMove(const Context& c, const vec3& from, const vec3& dir, float distance) {
    Sweep out;
    out.hit = c.query.sweepCapsule(from, c.s.radius, c.s.height, dir, distance + c.s.skinWidth);
    if (!out.hit) {
        out.moved = distance;
        return out;
    }
    const float approach = std::max(-glm::dot(dir, out.hit->normal), 0.05f);
    out.moved = std::clamp(out.hit->distance - c.s.skinWidth / approach, 0.f, distance);
    return out;
}

vec3 lowerSphereCentre(const Context& c, const vec3& centre) { return centre - kUp * (c.s.height * 0.5f - c.s.radius); }

// Whether the capsule centred at centre can stand on what it hit. Edges report a normal between
// their faces, so a steep-looking contact gets a second look: a short ray onto the surface just
// past the contact point, away from the capsule.
bool standable(const Context& c, const vec3& centre, const RaycastHit& hit) {
    if (hit.normal.y >= c.cosLimit) return true;
    if (hit.normal.y <= 0.f) return false;
    vec3 out = hit.point - lowerSphereCentre(c, centre);
    out.y = 0.f;
    const float len = glm::length(out);
    if (len < 1e-4f) return false;
    out /= len;
    const float probe = std::max(0.02f, c.s.skinWidth);
    const auto ground = c.query.raycast(hit.point + out * probe + kUp * (4.f * probe), -kUp, 8.f * probe);
    return ground && ground->normal.y >= c.cosLimit && std::fabs(ground->point.y - hit.point.y) <= 4.f * probe;
}

void note(const Context& c, const vec3& centre, const RaycastHit& hit, MoveResult& r) {
    if (hit.normal.y >= c.cosLimit) {
        r.flags.grounded = true;
        r.groundNormal = hit.normal;
    } else if (hit.normal.y < -1e-3f && hit.point.y > centre.y) {
        r.flags.ceiling = true;
    } else {
        r.flags.sides = true;
    }
}

// Collide-and-slide. In horizontal mode anything not walkable acts as a vertical wall, so
// walking never lifts the capsule up a steep face or presses it down under a slanted ceiling.
vec3 slide(const Context& c, vec3 p, const vec3& displacement, bool horizontal, MoveResult& r) {
    vec3 remaining = displacement;
    vec3 previousNormal{0.f};
    bool havePrevious = false;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float len = glm::length(remaining);
        if (len < kMinMove) break;
        const vec3 dir = remaining / len;
        const Sweep sw = sweepMove(c, p, dir, len);
        p += dir * sw.moved;
        if (!sw.hit) break;
        note(c, p, *sw.hit, r);
        vec3 n = sw.hit->normal;
        if (horizontal && n.y < c.cosLimit) {
            n.y = 0.f;
            const float nl = glm::length(n);
            if (nl < 1e-4f) break;
            n /= nl;
        }
        vec3 rest = dir * (len - sw.moved);
        rest -= n * glm::dot(rest, n);
        // In a crease between two planes only the line they share is free.
        if (havePrevious && glm::dot(rest, previousNormal) < 0.f) {
            vec3 crease = glm::cross(previousNormal, n);
            const float cl = glm::length(crease);
            if (cl < 1e-4f) break;
            crease /= cl;
            rest = crease * glm::dot(rest, crease);
        }
        // Never turn a move backwards; that is what makes corners jitter.
        if (glm::dot(rest, displacement) <= 0.f) break;
        previousNormal = n;
        havePrevious = true;
        remaining = rest;
    }
    return p;
}

// Something (a door, a platform) may have moved into the capsule since the last move.
vec3 depenetrate(const Context& c, vec3 p) {
    for (int i = 0; i < kMaxDepenetration; ++i) {
        const auto pens = c.query.penetrations(p, c.s.radius, c.s.height);
        if (pens.empty()) break;
        const auto deepest = std::max_element(pens.begin(), pens.end(),
                                              [](const auto& a, const auto& b) { return a.depth < b.depth; });
        if (deepest->depth < 1e-5f) break;
        p += deepest->normal * (deepest->depth + 0.5f * c.s.skinWidth);
    }
    return p;
}

struct Attempt {
    MoveResult result;
    bool rejected = false;
};

Attempt attempt(const Context& c, const vec3& start, const vec3& horizontal, float vertical, float lift,
                bool wasGrounded) {
    const float ledgeLimit = start.y - c.s.height * 0.5f + c.s.stepOffset;
    Attempt a;
    MoveResult& r = a.result;
    vec3 p = start;

    const float rise = std::max(vertical, 0.f);
    float stepUsed = 0.f;
    if (rise + lift > kMinMove) {
        const Sweep up = sweepMove(c, p, kUp, rise + lift);
        p += kUp * up.moved;
        if (up.hit && rise > 0.f && up.hit->distance <= rise + c.s.skinWidth) r.flags.ceiling = true;
        stepUsed = std::max(0.f, up.moved - rise);
    }

    p = slide(c, p, horizontal, true, r);

    const float drop = stepUsed + std::max(-vertical, 0.f);
    const float snap = wasGrounded && vertical <= 0.f ? c.s.stepOffset : 0.f;
    if (drop + snap > kMinMove) {
        const auto hit = c.query.sweepCapsule(p, c.s.radius, c.s.height, -kUp, drop + snap + c.s.skinWidth);
        const float reach = hit ? std::max(hit->distance - c.s.skinWidth, 0.f) : drop;
        if (hit && reach <= drop + 1e-4f) {
            p -= kUp * reach;
            // Hanging on a corner above stepOffset looks like standing on it; it is a wall.
            const bool tooHigh = stepUsed > 0.f && hit->point.y > ledgeLimit + 1e-3f;
            if (!tooHigh && standable(c, p, *hit)) {
                r.flags.grounded = true;
                r.groundNormal = hit->normal.y >= c.cosLimit ? hit->normal : kUp;
            } else if (stepUsed > 0.f) {
                a.rejected = true;
                return a;
            } else {
                note(c, p, *hit, r);
                // Too steep to stand on: the rest of the fall slides down the face.
                vec3 rest = -kUp * (drop - reach);
                rest -= hit->normal * glm::dot(rest, hit->normal);
                p = slide(c, p, rest, false, r);
            }
        } else if (hit && standable(c, p - kUp * reach, *hit)) {
            p -= kUp * reach;  // snapped down onto ground within stepOffset
            r.flags.grounded = true;
            r.groundNormal = hit->normal.y >= c.cosLimit ? hit->normal : kUp;
        } else {
            p -= kUp * drop;
        }
    }
    if (!r.flags.grounded) r.groundNormal = kUp;
    r.position = p;
    return a;
}

bool finiteVec(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

MoveResult moveCapsule(const CollisionQuery& query, const MotorSettings& settings, const vec3& position,
                       const vec3& displacement, bool wasGrounded) {
    if (!finiteVec(position) || !finiteVec(displacement)) {
        logWarning("physics: character move ignored, non-finite position or displacement");
        MoveResult r;
        r.position = finiteVec(position) ? position : vec3{0.f};
        return r;
    }
    const Context c{query, settings, std::cos(settings.slopeLimit * kDeg2Rad)};
    const vec3 start = depenetrate(c, position);
    const vec3 horizontal{displacement.x, 0.f, displacement.z};
    const bool tryStep = wasGrounded && settings.stepOffset > 0.f && glm::length(horizontal) > kMinMove;
    Attempt a = attempt(c, start, horizontal, displacement.y, tryStep ? settings.stepOffset : 0.f, wasGrounded);
    if (a.rejected) a = attempt(c, start, horizontal, displacement.y, 0.f, wasGrounded);
    return a.result;
}

}  // namespace sp
