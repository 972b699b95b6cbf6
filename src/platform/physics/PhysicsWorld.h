// Rigid-body world on Bullet: bodies behind generation-checked ids, forces, queries and the
// contacts of the last step. Bullet types stay in the implementation.
#pragma once

#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sp {

class PhysicsWorld {
public:
    /// The fixed step the engine drives the world with, in seconds of game time.
    static constexpr float kFixedStep = 0.02f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by dt seconds as exactly one Bullet step; called once per fixed step.
    /// Contact lists below are replaced by this step's.
    void step(float dt = kFixedStep);

    /// m/s^2; (0, -9.81, 0) unless changed.
    vec3 gravity() const;
    void setGravity(const vec3& g);

    /// Whether bodies on the two layers collide (all pairs do by default). Rays use masks instead.
    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // --- Bodies -----------------------------------------------------------------------------
    /// An invalid id (with one warning) when the definition is unusable: NaN transform,
    /// zero or negative sizes, an empty or broken mesh.
    BodyId createBody(const BodyDef& def);
    /// Destroying a stale id does nothing (one warning per id).
    void destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    size_t bodyCount() const;

    MotionType motionType(BodyId id) const;
    /// Meshes stay static or kinematic.
    void setMotionType(BodyId id, MotionType motion);
    /// Kilograms; 0 for static and kinematic bodies.
    float mass(BodyId id) const;
    void setMass(BodyId id, float kilograms);
    int layer(BodyId id) const;
    void setLayer(BodyId id, int layer);
    std::string tag(BodyId id) const;
    void setTag(BodyId id, std::string tag);
    uint64_t userData(BodyId id) const;
    void setUserData(BodyId id, uint64_t userData);
    bool isTrigger(BodyId id) const;
    void setTrigger(BodyId id, bool trigger);
    /// Reads back exactly what was set.
    PhysicMaterial material(BodyId id) const;
    void setMaterial(BodyId id, const PhysicMaterial& material);
    float linearDamping(BodyId id) const;
    float angularDamping(BodyId id) const;
    void setDamping(BodyId id, float linear, float angular);
    bool usesGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);
    void setFreezePosition(BodyId id, AxisLock lock);
    void setFreezeRotation(BodyId id, AxisLock lock);

    // --- Transform and velocity ---------------------------------------------------------------
    vec3 position(BodyId id) const;
    quat rotation(BodyId id) const;
    /// Teleports: no sweep, no velocity from the jump.
    void setPosition(BodyId id, const vec3& position);
    void setRotation(BodyId id, const quat& rotation);
    void setTransform(BodyId id, const vec3& position, const quat& rotation);
    /// Kinematic bodies: where the next step() moves the body to; the move gives it the
    /// velocity that pushes dynamic bodies.
    void setKinematicTarget(BodyId id, const vec3& position, const quat& rotation);
    /// m/s
    vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, const vec3& velocity);
    /// rad/s, world axes
    vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, const vec3& velocity);
    void wakeUp(BodyId id);
    bool isSleeping(BodyId id) const;

    // --- Forces (dynamic bodies; others ignore them) --------------------------------------------
    void addForce(BodyId id, const vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, const vec3& force, const vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, const vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from centre (lowered by upwardsModifier metres for the direction only) with
    /// strength scaled linearly from 1 at the centre to 0 at radius, measured to the body origin.
    void addExplosionForce(BodyId id, float strength, const vec3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // --- Queries (valid between steps, also right after creating or moving bodies) ---------------
    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastMask, bool hitTriggers = false) const;
    /// raycast with the fuller filter shape casts use (dynamic bodies, an ignored body).
    std::optional<RaycastHit> raycastFiltered(const vec3& origin, const vec3& direction, float maxDistance,
                                              const QueryFilter& filter) const;
    /// One hit per body, nearest first.
    std::vector<RaycastHit> raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                       uint32_t layerMask = kDefaultRaycastMask, bool hitTriggers = false) const;
    std::vector<BodyId> overlapSphere(const vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false) const;
    /// Sweeps a sphere; hits the shape is moving away from are skipped.
    std::optional<RaycastHit> sphereCast(const vec3& origin, float radius, const vec3& direction, float maxDistance,
                                         const QueryFilter& filter = {}) const;
    /// Sweeps an upright capsule (height along Y, caps included) by its centre; hits the shape is
    /// moving away from are skipped, so a capsule resting on a surface can leave it.
    std::optional<RaycastHit> capsuleCast(const vec3& centre, float radius, float height, const vec3& direction,
                                          float maxDistance, const QueryFilter& filter = {}) const;
    std::vector<Penetration> capsulePenetrations(const vec3& centre, float radius, float height,
                                                 const QueryFilter& filter = {}) const;
    /// Appends, in id order, the id, layer, kind and exact pose of every body filter passes whose
    /// bounds touch the box [lo, hi]. Queries only meet bodies whose bounds touch their reach, so
    /// equal fingerprints mean equal answers from queries that stay inside the box.
    void regionFingerprint(const vec3& lo, const vec3& hi, const QueryFilter& filter, std::vector<uint32_t>& out) const;

    // --- Contacts of the last step() ---------------------------------------------------------
    /// Every overlapping pair with a trigger on at least one side, once per step.
    const std::vector<TriggerContact>& triggerStays() const;
    const std::vector<TriggerContact>& triggerEnters() const;
    const std::vector<TriggerContact>& triggerExits() const;
    /// Solid pairs that started touching this step.
    const std::vector<CollisionContact>& collisionEnters() const;
    /// Solid pairs that stopped touching this step (point and speed are zero).
    const std::vector<CollisionContact>& collisionExits() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
