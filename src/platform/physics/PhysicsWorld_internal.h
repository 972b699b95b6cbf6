// Bullet-side state of PhysicsWorld, shared by its implementation files only.
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sp::physics_internal {

inline btVector3 toBt(const vec3& v) { return {v.x, v.y, v.z}; }
inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const quat& q) { return {q.x, q.y, q.z, q.w}; }
inline quat toGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(const vec3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
inline bool finite(const quat& q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }

/// A Bullet shape with everything it points into.
/// Members go in reverse order of destruction: the shape dies before what it points into.
struct OwnedShape {
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> child;  ///< the offset primitive inside a compound
    std::unique_ptr<btCollisionShape> shape;  ///< what the body uses
};

/// Empty string when the shape can be built, otherwise why not.
std::string shapeProblem(const ShapeDef& def);
/// Call only after shapeProblem() returned empty.
OwnedShape buildShape(const ShapeDef& def);

struct Body {
    OwnedShape shape;
    std::unique_ptr<btDefaultMotionState> motionState;  ///< kinematic bodies only
    std::unique_ptr<btRigidBody> rigid;
    bool isMesh = false;
    MotionType motion = MotionType::Static;
    float mass = 1.f;  ///< remembered for dynamic use even while static or kinematic
    int layer = kLayerDefault;
    std::string tag;
    uint64_t userData = 0;
    bool trigger = false;
    PhysicMaterial material;
    float linearDamping = 0.f;
    float angularDamping = 0.f;
    bool useGravity = true;
    AxisLock freezePosition;
    AxisLock freezeRotation;
    btVector3 entryLinear{0, 0, 0};  ///< velocity carried into the current step's solve
    btVector3 entryAngular{0, 0, 0};
    bool warnedMisuse = false;
};

struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<Body> body;
};

/// Unordered pair of bodies, smaller key first.
struct PairKey {
    uint64_t lo = 0, hi = 0;
    PairKey(BodyId a, BodyId b) : lo(std::min(a.key(), b.key())), hi(std::max(a.key(), b.key())) {}
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
        return std::hash<uint64_t>{}(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi);
    }
};
struct PairIds {
    BodyId a, b;
};

/// Bullet's dispatcher, knowing the world it works for.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld::Impl* owner = nullptr;
};

/// Poses of both sides when a pair was last worked out.
struct PairPoses {
    btTransform a, b;
};

}  // namespace sp::physics_internal

namespace sp {

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    using Body = physics_internal::Body;

    // Bullet's default pools hold 4096 manifolds and algorithms, all written at start-up (~4 MB
    // resident); a scene here has a few hundred pairs at most, and past the pool Bullet allocates.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    physics_internal::Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::array<uint32_t, kLayerCount> layerMasks;  ///< bit j of row i: layers i and j collide
    std::vector<physics_internal::Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveBodies = 0;
    mutable std::unordered_set<uint64_t> warnedIds;
    mutable std::vector<const btCollisionObject*> regionScratch;  ///< regionFingerprint's, kept to spare allocations

    /// Trigger pairs without a dynamic side, by their collision algorithm: such a pair's contacts
    /// only tell overlap, and while neither side moves they stay as they were.
    std::unordered_map<const btCollisionAlgorithm*, physics_internal::PairPoses> stillPairs;

    std::vector<TriggerContact> stays, triggerEnters, triggerExits;
    std::vector<CollisionContact> enters, exits;
    std::unordered_map<physics_internal::PairKey, physics_internal::PairIds, physics_internal::PairKeyHash> touching,
        overlapping;

    Impl();
    ~Impl() override;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    /// The live body behind id, or null after one warning per id naming the operation.
    Body* find(BodyId id, const char* operation) const;
    BodyId idOf(const btCollisionObject* object) const;
    Body* bodyOf(const btCollisionObject* object) const;

    /// Mass, inertia, flags and motion state for the body's motion type.
    void applyMotion(Body& body);
    void applyGravity(Body& body);
    void applyLocks(Body& body);
    void addToWorld(Body& body);
    /// Re-adding drops cached pairs, so filter changes take effect at once.
    void reinsert(Body& body);
    void forgetPairs(BodyId id);

    /// Damping and the entry velocities, just before Bullet steps.
    void prepareStep(float dt);
    void collectContacts();
    btVector3 entryVelocityAt(const Body& body, const btVector3& point) const;

    /// Whether a query with filter should consider this object.
    bool passes(const btCollisionObject* object, const QueryFilter& filter) const;
};

}  // namespace sp
