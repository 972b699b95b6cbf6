// Rays, shape casts and overlaps against the current poses.
#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cstring>

namespace sp {

using namespace physics_internal;

namespace {

// Keeps Bullet's numbers sane; nothing in a mission is further apart.
constexpr float kMaxQueryDistance = 1.0e5f;

// Checks and normalises the input of each cast. The direction's length is ignored: (0, 0, 5) with
// distance 10 reaches 10 units, not 50. The distance is shortened in place, and callers must use
// that value to turn Bullet's fractions back into distances.
bool prepareCast(const char* what, const vec3& origin, const vec3& direction, float& maxDistance, vec3& unit) {
    const float len = glm::length(direction);
    // The distance is tested for NaN but not for infinity, so a caller may ask for an endless ray
    // and get the maximum.
    if (!finite(origin) || !finite(direction) || !(len > 1e-8f) || std::isnan(maxDistance) || maxDistance < 0.f) {
        logWarning("physics: ", what, " ignored, needs a finite origin, a non-zero direction and a distance >= 0");
        return false;
    }
    unit = direction / len;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    // A distance of 0 is valid input and gives no warning, but there is nothing to cast along, so
    // the caller reports no hit.
    return maxDistance > 0.f;
}

// Turns Bullet's result into the public hit. An object that belongs to no body leaves userData at
// its default.
RaycastHit makeHit(const PhysicsWorld::Impl& impl, const btCollisionObject* object, const btVector3& point,
                   const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = toGlm(point);
    const float len = normal.length();
    // A degenerate normal becomes up, so callers can rely on unit length.
    hit.normal = len > 1e-8f ? toGlm(normal / len) : kUp;
    hit.distance = distance;
    hit.body = impl.idOf(object);
    if (const auto* body = impl.bodyOf(object)) hit.userData = body->userData;
    return hit;
}

// Nearest hit along a ray. Bullet's base class does the tracking; this adds the filter.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorld::Impl& impl;
    QueryFilter filter;
    ClosestRay(const PhysicsWorld::Impl& i, const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), impl(i), filter(f) {}
    // Replaces Bullet's own group and mask test, so passes alone decides what the ray can meet.
    // The same holds for the other callbacks below.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
};

// Nearest hit per body: a mesh would otherwise report every triangle the ray crosses.
struct AllRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    QueryFilter filter;
    btVector3 from, to;
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };
    // Filled in the order Bullet reports hits, which is not by distance; raycastAll sorts
    // afterwards.
    std::vector<Hit> hits;
    AllRay(const PhysicsWorld::Impl& i, const QueryFilter& f, const btVector3& a, const btVector3& b)
        : impl(i), filter(f), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the object's own axes; only rotation applies to a
        // direction, so the basis is used and not the full transform.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // If a mesh is crossed at fractions 0.6 and 0.3, the entry ends at 0.3 whichever comes
        // first.
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.object == r.m_collisionObject; });
        if (it == hits.end())
            hits.push_back({r.m_collisionObject, r.m_hitFraction, normal});
        else if (r.m_hitFraction < it->fraction)
            *it = {r.m_collisionObject, r.m_hitFraction, normal};
        // Setting this makes hasHit true. The closest fraction is deliberately not lowered, as
        // that would cut off bodies further along.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep the full ray
    }
};

// Nearest hit of a moving shape, leaving out surfaces that do not face the motion. Without that, a
// shape resting on the floor would be stopped by it when cast sideways.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    QueryFilter filter;
    btVector3 direction;
    // Normalising needs two different end points, which is why a zero distance must not get past
    // prepareCast.
    ClosestSweep(const PhysicsWorld::Impl& i, const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), filter(f), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The test below needs a world-space normal. With a floor normal of (0, 1, 0), a sideways
        // cast gives 0 and is ignored, and a downward cast gives -1 and counts. Returning the
        // current fraction leaves the search range as it was.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape is leaving (or sliding along) must not stop it.
        if (normal.dot(direction) > -1e-4f) return m_closestHitFraction;
        // The base class stores the hit and shortens the range, so what remains at the end is the
        // nearest accepted surface.
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects what a probe overlaps, with a single entry per body holding its deepest point. Used by
// overlapSphere and capsulePenetrations.
struct Contacts : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& impl;
    QueryFilter filter;
    const btCollisionObject* self;
    std::vector<Penetration> found;  // deepest per body
    Contacts(const PhysicsWorld::Impl& i, const QueryFilter& f, const btCollisionObject* s)
        : impl(i), filter(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl.passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are merely close. A distance of exactly 0 still counts
        // as contact.
        if (cp.getDistance() > 0.f) return 0.f;
        // Bullet may put the probe on either side of the pair, so the side is looked up for each
        // point before the normal is used.
        const bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        // m_normalWorldOnB points from B to A; we want the direction that frees the query shape.
        const vec3 normal = toGlm(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        const BodyId id = impl.idOf(other);
        // Stored as a positive number: a distance of -0.03 becomes a depth of 0.03, the way out
        // along the normal.
        const float depth = -cp.getDistance();
        auto it = std::find_if(found.begin(), found.end(), [&](const Penetration& p) { return p.body == id; });
        if (it == found.end())
            found.push_back({normal, depth, id});
        else if (depth > it->depth)
            *it = {normal, depth, id};
        return 0.f;
    }
};

// No rotation, so the capsules placed with it stand upright, as Bullet's capsule runs along Y.
btTransform at(const vec3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(toBt(p));
    return t;
}

}  // namespace

// Shorthand that fills in two filter fields; the others keep their defaults.
std::optional<RaycastHit> PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const {
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = hitTriggers;
    return raycastFiltered(origin, direction, maxDistance, filter);
}

// An empty result means either no hit or refused input; only the log tells them apart.
std::optional<RaycastHit> PhysicsWorld::raycastFiltered(const vec3& origin, const vec3& direction, float maxDistance,
                                                        const QueryFilter& filter) const {
    vec3 dir;
    if (!prepareCast("raycast", origin, direction, maxDistance, dir)) return std::nullopt;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    ClosestRay cb(*impl_, filter, from, to);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The fraction runs from 0 to 1 over the shortened length: 0.25 of 40 is a distance of 10.
    return makeHit(*impl_, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * maxDistance);
}

// Returns each body once, at the nearest point where the ray meets it, ordered from near to far.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) const {
    vec3 dir;
    std::vector<RaycastHit> out;
    if (!prepareCast("raycastAll", origin, direction, maxDistance, dir)) return out;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = hitTriggers;
    AllRay cb(*impl_, filter, from, to);
    impl_->world.rayTest(from, to, cb);
    out.reserve(cb.hits.size());
    // AllRay keeps fractions only, so the world point is interpolated between the ends here.
    for (const auto& h : cb.hits)
        out.push_back(makeHit(*impl_, h.object, from.lerp(to, h.fraction), h.normal, h.fraction * maxDistance));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Bodies are tested by their real shape and not just their bounding box, and each is returned
// once, in no particular order.
std::vector<BodyId> PhysicsWorld::overlapSphere(const vec3& centre, float radius, uint32_t layerMask,
                                                bool hitTriggers) const {
    std::vector<BodyId> out;
    if (!finite(centre) || !finite(radius) || !(radius > 0.f)) {
        logWarning("physics: overlapSphere ignored, needs a finite centre and a positive radius (got ", radius, ")");
        return out;
    }
    btSphereShape sphere(radius);
    // The probe lives on the stack and is not added to the world, so nothing needs removing
    // afterwards. The shape is declared before it and outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(at(centre));
    // Marks the probe as having no slot, so it cannot be mistaken for a body.
    probe.setUserIndex(-1);
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = hitTriggers;
    Contacts cb(*impl_, filter, &probe);
    impl_->world.contactTest(&probe, cb);
    for (const auto& p : cb.found) out.push_back(p.body);
    return out;
}

namespace {

// Expects a unit direction and a positive distance, as prepareCast provides. The distance in the
// hit is how far the shape's centre travels: a sphere of radius 0.5 starting 3 above a floor
// reports about 2.5, while the hit point lies on the floor.
std::optional<RaycastHit> sweep(const PhysicsWorld::Impl& impl, const btConvexShape& shape, const vec3& origin,
                                const vec3& dir, float distance, const QueryFilter& filter) {
    const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    ClosestSweep cb(impl, filter, from, to);
    impl.world.convexSweepTest(&shape, at(origin), at(origin + dir * distance), cb);
    if (!cb.hasHit()) return std::nullopt;
    return makeHit(impl, cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   cb.m_closestHitFraction * distance);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::sphereCast(const vec3& origin, float radius, const vec3& direction,
                                                   float maxDistance, const QueryFilter& filter) const {
    vec3 dir;
    // Checked apart from prepareCast, which knows nothing of the shape. The negated comparison
    // refuses 0 as well.
    if (!finite(radius) || !(radius > 0.f)) {
        logWarning("physics: sphereCast ignored, radius must be positive (got ", radius, ")");
        return std::nullopt;
    }
    if (!prepareCast("sphereCast", origin, direction, maxDistance, dir)) return std::nullopt;
    btSphereShape shape(radius);
    return sweep(*impl_, shape, origin, dir, maxDistance, filter);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(const vec3& centre, float radius, float height, const vec3& direction,
                                                    float maxDistance, const QueryFilter& filter) const {
    vec3 dir;
    if (!finite(radius) || !finite(height) || !(radius > 0.f) || !(height > 0.f)) {
        logWarning("physics: capsuleCast ignored, radius and height must be positive (got ", radius, ", ", height, ")");
        return std::nullopt;
    }
    if (!prepareCast("capsuleCast", centre, direction, maxDistance, dir)) return std::nullopt;
    btCapsuleShape shape(radius, std::max(0.f, height - 2.f * radius));
    return sweep(*impl_, shape, centre, dir, maxDistance, filter);
}

// Reports how deep an upright capsule sits in each body and which way leads out. The entries are
// independent, so moving by their sum can overshoot where two bodies push the same way.
std::vector<Penetration> PhysicsWorld::capsulePenetrations(const vec3& centre, float radius, float height,
                                                           const QueryFilter& filter) const {
    if (!finite(centre) || !finite(radius) || !finite(height) || !(radius > 0.f) || !(height > 0.f)) {
        logWarning("physics: capsulePenetrations ignored, needs a finite centre and positive sizes");
        return {};
    }
    btCapsuleShape shape(radius, std::max(0.f, height - 2.f * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at(centre));
    probe.setUserIndex(-1);
    Contacts cb(*impl_, filter, &probe);
    impl_->world.contactTest(&probe, cb);
    // The vector is a member of a local object, so it would be copied without the explicit move.
    return std::move(cb.found);
}

namespace {

// Gathers objects by bounding box alone, so one whose shape stays outside the region can still be
// included. Filter and list are held by reference and must outlive the call.
struct RegionCollect : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& impl;
    const QueryFilter& filter;
    std::vector<const btCollisionObject*>& found;
    RegionCollect(const PhysicsWorld::Impl& i, const QueryFilter& f, std::vector<const btCollisionObject*>& out)
        : impl(i), filter(f), found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (impl.passes(object, filter)) found.push_back(object);
        // Keeps the search going, as the whole region is wanted.
        return true;
    }
};

// Copies the exact bits, so the smallest change in a pose shows. It also means 0 and -0 count as
// different. memcpy is the well-defined way to read a float as an integer.
void pushFloat(std::vector<uint32_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(bits);
}

}  // namespace

void PhysicsWorld::regionFingerprint(const vec3& lo, const vec3& hi, const QueryFilter& filter,
                                     std::vector<uint32_t>& out) const {
    auto& found = impl_->regionScratch;
    found.clear();
    RegionCollect cb(*impl_, filter, found);
    impl_->world.getBroadphase()->aabbTest(toBt(lo), toBt(hi), cb);
    // The broadphase tree reshapes itself as it goes; the order it visits in means nothing.
    std::sort(found.begin(), found.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getUserIndex() < b->getUserIndex();
    });
    out.push_back(uint32_t(found.size()));
    for (const btCollisionObject* object : found) {
        const BodyId id = impl_->idOf(object);
        const Body& body = *impl_->slots[id.index].body;
        out.push_back(id.index);
        out.push_back(id.generation);
        out.push_back(uint32_t(body.layer) | (body.trigger ? 0x100u : 0u) | (uint32_t(body.motion) << 16));
        const btTransform& t = object->getWorldTransform();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) pushFloat(out, t.getBasis()[r][c]);
        for (int c = 0; c < 3; ++c) pushFloat(out, t.getOrigin()[c]);
    }
}

}  // namespace sp
