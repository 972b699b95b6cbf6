#include "arena/ArenaShot.h"

#include <string>

#include "actors/Robot_Destroy.h"
#include "platform/camera/LookSensitivity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp::arena {
namespace {

// The turn taking the unit vector a onto the unit vector b.
quat fromTo(const vec3& a, const vec3& b) {
    const vec3 axis = glm::cross(a, b);
    const float d = std::clamp(glm::dot(a, b), -1.f, 1.f);
    if (glm::length(axis) < 1e-6f) return d > 0.f ? quat(1.f, 0.f, 0.f, 0.f) : glm::angleAxis(glm::pi<float>(), kRight);
    return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

}  // namespace

// With 5 of 12 loaded and 24 spare, 7 move across, leaving 12 and 17. With only 3 spare, all of
// them move, leaving 8 and 0.
void refill(int& curAmmo, int maxAmmo, int& inventoryAmmo) {
    const int need = maxAmmo - curAmmo;
    if (inventoryAmmo < need) {
        curAmmo += inventoryAmmo;
        inventoryAmmo = 0;
    } else {
        inventoryAmmo -= need;
        curAmmo = maxAmmo;
    }
}

std::string ammoText(int curAmmo, int inventoryAmmo) {
    return std::to_string(curAmmo) + "/" + std::to_string(inventoryAmmo);
}

uint32_t shotMask() { return kDefaultRaycastMask & ~(1u << kLayerPlayer); }

bool isMetal(const Collider& c) { return c.sharedMaterial().staticFriction == kMetalFriction; }

vec3 shotDirection(Engine& e, const Transform& camera, float accuracy) {
    // The two draws are separate statements so that x takes the first random number and y the
    // second; as arguments of one call their order would be unspecified.
    const float x = e.random().range(-accuracy, accuracy);
    const float y = e.random().range(-accuracy, accuracy);
    // The spread is added in camera space, so it turns with the view. An accuracy of 0.01 tilts
    // the shot by at most about 0.57 degrees on each axis. The sum is not normalised here;
    // fireShot does that for the ray.
    return camera.transformDirection(kForward + vec3(x, y, 0.f));
}

std::optional<SceneHit> fireShot(Engine& e, const vec3& origin, const vec3& direction, RobotDamage kind,
                                 const Template& metalHit, const Template& metalSparks) {
    PhysicsSystem* physics = PhysicsSystem::of(e);
    if (!physics) {
        e.reportOnce("arena:physics", "arena weapon: no physics in this scene; shots hit nothing");
        return std::nullopt;
    }
    std::optional<SceneHit> hit = physics->raycast(origin, glm::normalize(direction), kShotRange, shotMask());
    if (!hit || !hit->object || !hit->collider) return hit;
    SceneObject& o = *hit->object;
    // Read before the effects below, which may add objects under the hit one.
    const bool metal = isMetal(*hit->collider);
    if (o.compareTag("Robot")) {
        if (Robot_Destroy* robot = o.getComponent<Robot_Destroy>()) {
            const int dmg = kind == RobotDamage::Gun ? robot->gun_damage : robot->sniperrifle_damage;
            robot->Robot_health -= static_cast<float>(dmg);
        } else {
            e.reportOnce(concat("arena:robotless:", o.name()),
                         concat("arena weapon: '", o.name(), "' is tagged \"Robot\" but has no Robot_Destroy"));
        }
    }
    const quat along = fromTo(kUp, glm::normalize(hit->normal));
    if (Rigidbody* rb = o.getComponent<Rigidbody>()) rb->addForceAtPosition(direction * kShotPush, hit->point);
    if (metal) {
        if (metalHit)
            if (SceneObject* mark = e.instantiate(metalHit, hit->point + hit->normal * 0.001f, along))
                mark->transform().setParent(&o.transform(), true);
        if (metalSparks) e.instantiate(metalSparks, hit->point + hit->normal * 0.01f, along);
    }
    return hit;
}

void setLook(Engine& e, SceneObject* camera, float cameraX, float cameraY, float playerX) {
    if (LookSensitivity* look = camera ? camera->getComponent<LookSensitivity>() : nullptr) {
        look->sensitivityX = cameraX;
        look->sensitivityY = cameraY;
    }
    SceneObject* player = e.findWithTag("Player");
    if (LookSensitivity* look = player ? player->getComponent<LookSensitivity>() : nullptr) look->sensitivityX = playerX;
}

}  // namespace sp::arena
