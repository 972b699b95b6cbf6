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

}  // namespace sp
