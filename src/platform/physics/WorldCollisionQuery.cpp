/*
 * Forwards the motor's sweeps, rays and overlap tests to one PhysicsWorld, adding the stored
 * filter each time so that all of them see the same bodies. The world is held by reference and
 * must outlive this object.
 */
#include "platform/physics/WorldCollisionQuery.h"

namespace sp {

WorldCollisionQuery::WorldCollisionQuery(const PhysicsWorld& world, QueryFilter filter)
    : world_(world), filter_(filter) {}

QueryFilter WorldCollisionQuery::defaultFilter() {
    QueryFilter f;
    f.layerMask = kAllLayers;
    f.hitTriggers = false;
    f.hitDynamic = false;
    return f;
}

std::optional<RaycastHit> WorldCollisionQuery::sweepCapsule(const vec3& centre, float radius, float height,
                                                            const vec3& dir, float maxDistance) const {
    return world_.capsuleCast(centre, radius, height, dir, maxDistance, filter_);
}

std::optional<RaycastHit> WorldCollisionQuery::raycast(const vec3& origin, const vec3& dir, float maxDistance) const {
    return world_.raycastFiltered(origin, dir, maxDistance, filter_);
}

std::vector<Penetration> WorldCollisionQuery::penetrations(const vec3& centre, float radius, float height) const {
    return world_.capsulePenetrations(centre, radius, height, filter_);
}

bool WorldCollisionQuery::fingerprint(const vec3& lo, const vec3& hi, std::vector<uint32_t>& out) const {
    // The filter is part of what the queries answer.
    const uint64_t ignore = filter_.ignore.key();
    out.push_back(filter_.layerMask);
    // Two flags share one word: bit 0 for triggers, bit 1 for dynamic bodies. The default filter
    // gives 0, dynamic bodies alone give 2.
    out.push_back((filter_.hitTriggers ? 1u : 0u) | (filter_.hitDynamic ? 2u : 0u));
    // The 64-bit key goes in as low word, then high word, so ignoring another body changes the
    // fingerprint.
    out.push_back(uint32_t(ignore));
    out.push_back(uint32_t(ignore >> 32));
    world_.regionFingerprint(lo, hi, filter_, out);
    return true;
}

}  // namespace sp
