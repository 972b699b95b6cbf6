// Scene components over the physics world: colliders, rigid bodies and the player's capsule
// controller. The PhysicsSystem creates their bodies, keeps poses in step and delivers contacts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/WorldCollisionQuery.h"

namespace sp {

class PhysicsSystem;
class Rigidbody;
class SceneObject;

/// A shape on a scene object. Without a Rigidbody on the object it is static (moved with its
/// transform when that moves); with one it follows the body.
class Collider : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isTrigger = false;
    PhysicMaterial material;
    vec3 center{0.f};

    /// The shape at the object's scale.
    virtual ShapeDef shape() const = 0;
    BodyId body() const { return body_; }
    Rigidbody* attachedRigidbody() const;
    /// The material as set, read back exactly.
    const PhysicMaterial& sharedMaterial() const { return material; }

private:
    friend class PhysicsSystem;
    BodyId body_;
    uint64_t key_ = 0;
    vec3 syncedPos_{0.f};
    quat syncedRot_{1.f, 0.f, 0.f, 0.f};
    vec3 syncedScale_{1.f};
    int syncedLayer_ = -1;
    bool syncedTrigger_ = false;
    MotionType motion_ = MotionType::Static;  // the body's, fixed when it is made
    // The transform's pose revision when the body was last matched to it; unset after createBody.
    std::optional<uint32_t> syncedRevision_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const vec3& size, const vec3& centre = vec3(0.f)) : size(size) { center = centre; }
    vec3 size{1.f};
    ShapeDef shape() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r, const vec3& centre = vec3(0.f)) : radius(r) { center = centre; }
    float radius = 0.5f;
    ShapeDef shape() const override;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, const vec3& centre = vec3(0.f)) : radius(r), height(h) { center = centre; }
    float radius = 0.5f;
    float height = 2.f;  ///< along Y, caps included
    ShapeDef shape() const override;
};

/// Static triangle geometry (floors, walls, buildings).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<vec3> v, std::vector<uint32_t> i) : vertices(std::move(v)), indices(std::move(i)) {}
    std::vector<vec3> vertices;  ///< object space
    std::vector<uint32_t> indices;
    ShapeDef shape() const override;
};

/// What a rigid body added to this object later weighs, in kilograms: a prop that a blast turns
/// loose. A body added without it weighs the default 1 kg.
class BodyMass : public Component {
public:
    BodyMass() = default;
    explicit BodyMass(float kg) : mass(kg) {}
    float mass = 1.f;
};

class Rigidbody : public Component {
public:
    void onDisable() override;

    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    AxisLock freezePosition;
    AxisLock freezeRotation;

    vec3 velocity() const;
    void setVelocity(const vec3& v);
    vec3 angularVelocity() const;
    void setAngularVelocity(const vec3& v);
    void addForce(const vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const vec3& force, const vec3& point, ForceMode mode = ForceMode::Force);
    void addTorque(const vec3& torque, ForceMode mode = ForceMode::Force);
    /// Falls off linearly from full at the centre to nothing at radius.
    void addExplosionForce(float strength, const vec3& centre, float radius, float upwards = 0.f,
                           ForceMode mode = ForceMode::Force);
    void wakeUp();
    /// Moves a kinematic body over the next step, pushing what it meets.
    void movePosition(const vec3& p);

private:
    friend class PhysicsSystem;
    Collider* collider() const;
    BodyId bodyId() const;
    // Forces asked for before the body exists are applied when it does.
    std::vector<std::function<void(BodyId)>> pending_;
};

/// The player's capsule: collide-and-slide over static and kinematic geometry, steps, slopes.
/// Its transform is the capsule's centre.
class CharacterController : public Component {
public:
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.4f;
    float slopeLimit = 45.f;

    void onEnable() override;
    void onDisable() override;

    /// Moves by displacement metres now; returns what was touched.
    MoveFlags move(const vec3& displacement);
    /// Moves by horizontal velocity and gravity over dt; see CharacterMotor::walk.
    MoveFlags walk(const vec3& horizontalVelocity, float dt);
    bool jump(float speed);
    bool isGrounded() const;
    float verticalSpeed() const;
    /// Puts the capsule somewhere without sweeping (spawns, respawns).
    void teleport(const vec3& position);

private:
    CharacterMotor* motor();
    std::unique_ptr<CharacterMotor> motor_;
    std::unique_ptr<WorldCollisionQuery> query_;
};

/// What a collision-enter step is told.
struct Collision {
    Ref<Collider> collider;  ///< the other side
    SceneObject* object = nullptr;
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};
    vec3 relativeVelocity{0.f};
    float relativeSpeed = 0.f;
};

}  // namespace sp
