// What the character motor asks of the world. PhysicsWorld answers through WorldCollisionQuery;
// tests can answer with plain geometry.
#pragma once

#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sp {

class CollisionQuery {
public:
    virtual ~CollisionQuery() = default;

    /// Nearest blocking hit of an upright capsule (total height along Y, caps included) swept by
    /// its centre along unit dir for up to maxDistance metres. Surfaces the capsule moves away from
    /// or slides along must not be reported, so a capsule touching a floor can lift off it.
    virtual std::optional<RaycastHit> sweepCapsule(const vec3& centre, float radius, float height, const vec3& dir,
                                                   float maxDistance) const = 0;

    /// Nearest hit of a ray along unit dir.
    virtual std::optional<RaycastHit> raycast(const vec3& origin, const vec3& dir, float maxDistance) const = 0;

    /// Everything the capsule at centre overlaps, with the push that separates it from each.
    virtual std::vector<Penetration> penetrations(const vec3& centre, float radius, float height) const = 0;

    /// Appends to out a fingerprint of everything the queries above could meet inside the box
    /// [lo, hi]. Two equal fingerprints taken at different times mean every query that stays inside
    /// the box answers the same both times. false (the default) means it cannot tell.
    virtual bool fingerprint(const vec3& lo, const vec3& hi, std::vector<uint32_t>& out) const {
        (void)lo, (void)hi, (void)out;
        return false;
    }
};

}  // namespace sp
