// Value types shared by the physics world, its queries and the character motor.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sp {

/// Handle of a body in a PhysicsWorld. A destroyed body's id goes stale; its slot is reused
/// with a new generation, so an old id never reaches the new body.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 never names a body

    bool valid() const { return generation != 0; }
    /// Packs the id into one number, for maps and logs.
    uint64_t key() const { return (uint64_t(generation) << 32) | index; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

inline constexpr int kLayerCount = 32;
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerIgnoreRaycast = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Every layer but "Ignore Raycast". Bit i of a mask stands for layer i.
inline constexpr uint32_t kDefaultRaycastMask = kAllLayers & ~(1u << kLayerIgnoreRaycast);

enum class ShapeType { Box, Sphere, Capsule, Mesh };

/// Collision shape in the body's local frame. Sizes are metres.
struct ShapeDef {
    ShapeType type = ShapeType::Box;
    vec3 halfExtents{0.5f};  ///< Box
    float radius = 0.5f;     ///< Sphere, Capsule
    float height = 2.f;      ///< Capsule: total height along local Y, caps included
    /// Mesh: triangles for static (or kinematic) geometry, counter-clockwise seen from outside.
    std::vector<vec3> vertices;
    std::vector<uint32_t> indices;
    vec3 centre{0.f};  ///< shape offset from the body origin (the centre of mass stays at the origin)

    static ShapeDef box(const vec3& halfExtents, const vec3& centre = vec3{0.f});
    static ShapeDef sphere(float radius, const vec3& centre = vec3{0.f});
    static ShapeDef capsule(float radius, float height, const vec3& centre = vec3{0.f});
    static ShapeDef mesh(std::vector<vec3> vertices, std::vector<uint32_t> indices);
};

enum class MotionType { Static, Kinematic, Dynamic };

/// Surface response of a collider. Friction of a contact is the average of both sides, as is
/// bounciness. Bullet has a single friction coefficient: it uses the dynamic one.
struct PhysicMaterial {
    float staticFriction = 0.6f;   ///< >= 0
    float dynamicFriction = 0.6f;  ///< >= 0
    float bounciness = 0.f;        ///< 0 (no bounce) to 1 (keeps its speed)
};

/// Axis locks; a frozen axis neither moves nor turns from contacts, forces or gravity.
struct AxisLock {
    bool x = false, y = false, z = false;
};

struct BodyDef {
    ShapeDef shape;
    MotionType motion = MotionType::Static;
    float mass = 1.f;  ///< kilograms, dynamic bodies only
    vec3 position{0.f};
    quat rotation{1.f, 0.f, 0.f, 0.f};
    int layer = kLayerDefault;  ///< 0-31
    std::string tag;
    uint64_t userData = 0;  ///< opaque to physics; the scene layer finds its object with it
    /// A trigger has no collision response: it reports overlaps and is skipped by rays unless asked.
    bool trigger = false;
    PhysicMaterial material;
    float linearDamping = 0.f;     ///< 1/s: velocity scales by 1/(1 + dt*damping) each step
    float angularDamping = 0.05f;  ///< 1/s, as linearDamping
    bool useGravity = true;
    AxisLock freezePosition;
    AxisLock freezeRotation;
};

/// How addForce and addTorque interpret their vector.
enum class ForceMode {
    Force,           ///< newtons (N*m), spread over the next step; uses mass
    Acceleration,    ///< m/s^2 (rad/s^2), spread over the next step; ignores mass
    Impulse,         ///< N*s (N*m*s), instant momentum change; uses mass
    VelocityChange,  ///< m/s (rad/s), instant; ignores mass
};

/// A ray or shape-cast hit.
struct RaycastHit {
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};  ///< unit, facing the caster
    float distance = 0.f;        ///< metres along the cast direction
    BodyId body;
    uint64_t userData = 0;
};

/// What a shape cast or overlap considers.
struct QueryFilter {
    uint32_t layerMask = kDefaultRaycastMask;
    bool hitTriggers = false;
    bool hitDynamic = true;  ///< false: only static and kinematic bodies
    BodyId ignore;           ///< e.g. the caster's own body
};

/// One body pushing into a query shape: move the shape by normal * depth to separate.
struct Penetration {
    vec3 normal{0.f, 1.f, 0.f};
    float depth = 0.f;
    BodyId body;
};

/// A trigger and a body overlapping during a step (both may be triggers).
struct TriggerContact {
    BodyId trigger;
    BodyId other;
    uint64_t triggerUserData = 0;
    uint64_t otherUserData = 0;
};

/// Two solid bodies that started (or stopped) touching during a step.
struct CollisionContact {
    BodyId a;
    BodyId b;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};  ///< unit, from b towards a
    vec3 relativeVelocity{0.f};  ///< m/s, velocity of a minus b at the contact point, before the step's solve
    float relativeSpeed = 0.f;   ///< m/s, length of relativeVelocity
};

}  // namespace sp

template <>
struct std::hash<sp::BodyId> {
    size_t operator()(const sp::BodyId& id) const noexcept { return std::hash<uint64_t>{}(id.key()); }
};
