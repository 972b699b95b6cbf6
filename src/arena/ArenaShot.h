// What the two arena rifles share: the refill rule, the hit-scan shot with its effects on what it
// hits, and the look sensitivities they set when aiming.
#pragma once

#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {

class Engine;
class SceneObject;
class Robot_Destroy;

namespace arena {

/// Metres a rifle shot reaches.
inline constexpr float kShotRange = 10000.f;
/// Force pushed into a rigid body at the hit point.
inline constexpr float kShotPush = 800.f;
/// Static friction that marks a metal surface; compared exactly.
inline constexpr float kMetalFriction = 0.2f;
/// Fields of view, degrees: aimed and not.
inline constexpr float kAimedFov = 30.f;
inline constexpr float kNormalFov = 60.f;

/// Tops the magazine up from the spare rounds, as far as they go.
void refill(int& curAmmo, int maxAmmo, int& inventoryAmmo);

/// The counter a weapon shows: "12/24".
std::string ammoText(int curAmmo, int inventoryAmmo);

/// Which robot damage field a shot takes.
enum class RobotDamage { Gun, SniperRifle };

/// What the shooter's rays see: everything but the ignore-raycast layer and the shooter's own body,
/// inside whose capsule the camera sits.
uint32_t shotMask();

/// True exactly when the collider's physic material has the metal friction.
bool isMetal(const Collider& c);

/// The shot's direction in world space: the camera's forward with a spread of +-accuracy on x, then y.
vec3 shotDirection(Engine& e, const Transform& camera, float accuracy);

/// Casts the shot and applies it: robot damage on a collider tagged "Robot", a push on a rigid body,
/// a mark (parented to the hit object) and sparks on metal. Returns the hit.
std::optional<SceneHit> fireShot(Engine& e, const vec3& origin, const vec3& direction, RobotDamage kind,
                                 const Template& metalHit, const Template& metalSparks);

/// Sets the camera's two look sensitivities and the horizontal one of the object tagged "Player".
void setLook(Engine& e, SceneObject* camera, float cameraX, float cameraY, float playerX);

}  // namespace arena
}  // namespace sp
