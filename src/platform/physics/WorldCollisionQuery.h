// The character motor's collision query answered by a PhysicsWorld.
#pragma once

#include "platform/physics/CollisionQuery.h"
#include "platform/physics/PhysicsWorld.h"

namespace sp {

class WorldCollisionQuery final : public CollisionQuery {
public:
    /// By default the motor collides with static and kinematic bodies on every layer, never with
    /// triggers; set filter.ignore to the player's own body if it has one.
    explicit WorldCollisionQuery(const PhysicsWorld& world, QueryFilter filter = defaultFilter());

    static QueryFilter defaultFilter();

    QueryFilter& filter() { return filter_; }

    std::optional<RaycastHit> sweepCapsule(const vec3& centre, float radius, float height, const vec3& dir,
                                           float maxDistance) const override;
    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& dir, float maxDistance) const override;
    std::vector<Penetration> penetrations(const vec3& centre, float radius, float height) const override;
    bool fingerprint(const vec3& lo, const vec3& hi, std::vector<uint32_t>& out) const override;

private:
    const PhysicsWorld& world_;
    QueryFilter filter_;
};

}  // namespace sp
