// Building blocks shared by the two mission maps: props with colliders, ground, lamps, the sun and
// the mission's own objects (spawn points, patrol route, aid spots, walkers, controller and spawner).
#pragma once

#include "content/prefabs/Assets.h"

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "platform/render/Environment.h"

namespace sp {

class Engine;
class KitPatrolRoute;
class SceneObject;
class Transform;
struct ModelPart;

namespace mission_map {

/// A flat ground square of `size` metres with its collider; `tint` colours it.
SceneObject& ground(Engine& e, float size, const vec4& tint, const vec4& trackTint);

/// Four walls around a square yard of `size` metres, each side in two halves.
void perimeter(Engine& e, float size, float height);

/// The map's air (ambient, fog, sky) and its sun, turned by sunEuler degrees.
void sky(Engine& e, const Environment& env, const vec3& sunEuler, const vec3& sunColour, float sunIntensity);

/// A street lamp with a warm point light of `range` metres under its head.
SceneObject& lamp(Engine& e, const std::string& name, const vec3& at, float yaw, float range = 10.f);

/// The root objects made since `before` was taken: a map's fixed parts, for batchStaticMeshes once
/// its lamps are all placed.
std::vector<SceneObject*> madeSince(Engine& e, const std::vector<SceneObject*>& before);

/// What a map hands to the mission wiring.
struct MissionSite {
    /// Empty objects "SpawnPoint0".. under "SpawnPoints".
    std::vector<Transform*> spawnPoints;
    KitPatrolRoute* patrolRoute = nullptr;
    /// Empty objects "boxPositions0".. under "AidSpots": where the aid boxes appear.
    std::vector<Transform*> boxPositions;
};

/// Spawn points at the given feet positions.
std::vector<Transform*> spawnPoints(Engine& e, const std::vector<vec3>& at);
/// A looping route "PatrolRoute" through waypoints "Waypoint0"..; waitTime in seconds of game time.
KitPatrolRoute& patrolRoute(Engine& e, const std::vector<vec3>& points, float waitTime);

/// Aid-box spots at the given floor positions (boxes stand on them), facing yaw 0.
std::vector<Transform*> aidSpots(Engine& e, const std::vector<vec3>& at);

/// "Walker<n>": an unarmed soldier figure without AI that walks the loop (points "petrolpoints0"..
/// under "Walker<n>Route") for as long as the map lives; speed in metres per second.
SceneObject& patrolWalker(Engine& e, int n, const std::vector<vec3>& loop, float speed);

/// The soldier of that tier with a damage marker for the HUD "Canvas".
Template markedEnemyTemplate(int tier);

/// Hit points below which the aid boxes appear.
inline constexpr int kAidThreshold = 35;

/// The HUD and dialogs, then "EnemyManager" with the mission controller and the wave spawner wired
/// to them and to the site, the player's aid boxes and its look pad. Call after the player has been
/// placed.
void setUpMission(Engine& e, const MissionSite& site);

}  // namespace mission_map
}  // namespace sp
