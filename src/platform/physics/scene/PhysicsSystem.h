// Keeps the physics world in step with the scene: bodies for colliders, poses both ways, and the
// contacts of each fixed step delivered to the components that answer them.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/System.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

class Engine;

/// A ray or overlap hit in scene terms.
struct SceneHit {
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
};

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Engine& engine);
    static PhysicsSystem* of(const Engine& engine);

    void fixedStep(float dt) override;
    void sceneUnloading() override;

    PhysicsWorld& world() { return world_; }

    /// Nearest hit; triggers only when asked. The mask leaves out "Ignore Raycast" by default.
    std::optional<SceneHit> raycast(const vec3& origin, const vec3& direction, float maxDistance = 1e6f,
                                    uint32_t layerMask = kDefaultRaycastMask, bool hitTriggers = false);
    std::vector<SceneHit> raycastAll(const vec3& origin, const vec3& direction, float maxDistance = 1e6f,
                                     uint32_t layerMask = kDefaultRaycastMask, bool hitTriggers = false);
    std::vector<Collider*> overlapSphere(const vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                         bool hitTriggers = true);
    /// The collider behind a body's user data.
    Collider* colliderOf(uint64_t userData) const;

    // Used by the components.
    void add(Collider* c);
    void remove(Collider* c);
    void rebuild(Collider* c);
    /// Creates bodies that colliders enabled since the last step still lack.
    void ensureBodies();
    uint64_t contactsDelivered() const { return delivered_; }

private:
    void createBody(Collider& c);
    void destroyBody(Collider& c);
    void syncToWorld();
    void syncFromWorld();
    void deliverContacts();

    Engine& engine_;
    PhysicsWorld world_;
    std::unordered_map<uint64_t, Ref<Collider>> colliders_;
    std::vector<Ref<Collider>> pending_;
    uint64_t nextKey_ = 1;
    uint64_t delivered_ = 0;
};

}  // namespace sp
