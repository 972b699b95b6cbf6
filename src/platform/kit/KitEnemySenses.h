// How enemies find the player, where they aim, and whether anything stands between them.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/PhysicsTypes.h"

namespace sp {

class Engine;
class KitPlayer;
class SceneObject;

/// What enemy sight and shots collide with: everything but enemies, pickups and "Ignore Raycast".
inline constexpr uint32_t kKitEnemyRayMask = kDefaultRaycastMask & ~(1u << kLayerEnemy) & ~(1u << kLayerPickup);

/// The active object tagged "Player", or nullptr.
SceneObject* kitFindPlayer(const Engine& engine);
/// The KitPlayer on the player object or below it.
KitPlayer* kitPlayerOf(const SceneObject& player);
/// Where enemies look and shoot: the player's eyes (the main camera when it rides on the player),
/// else a little above the capsule's centre.
vec3 kitPlayerHead(Engine& engine, const SceneObject& player);
/// True when o is the player object or part of it.
bool kitIsPlayerPart(const SceneObject& o, const SceneObject& player);
/// True when a ray from `from` to `to` meets the player (or nothing) before any other collider.
bool kitClearLine(Engine& engine, const vec3& from, const vec3& to, const SceneObject& player);

}  // namespace sp
