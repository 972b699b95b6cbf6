// Low-poly models as plain data: a tree of named parts, each with an optional flat-shaded mesh and
// a local transform. The game turns a tree into scene objects and finds parts by name.
// Conventions: metres, Y up, a model looks down +Z, right is +X; characters and props stand on
// y = 0; guns hold their pistol grip at the origin with the muzzle along +Z.
#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

struct ModelPart {
    std::string name;                      ///< scene object name of this part
    std::shared_ptr<const MeshData> mesh;  ///< null for an empty pivot
    vec3 position{0.f};                    ///< local to the parent part, metres
    quat rotation{1.f, 0.f, 0.f, 0.f};
    vec3 scale{1.f};
    std::vector<ModelPart> children;
};

/// The mesh as a shared, read-only pointer: while an identical mesh built earlier is alive, that one
/// (props placed many times are modelled anew for each copy, and each copy would keep its own).
std::shared_ptr<const MeshData> shareMesh(MeshData mesh);
/// Meshes handed to shareMesh() in this process so far, shared ones included: how much modelling
/// has been done (a spawn that moves it builds a model on its frame).
size_t meshesModelled();
/// Triangles in the whole tree.
size_t triangleCount(const ModelPart& root);
/// The first part with this name, depth first (the root included); nullptr when there is none.
const ModelPart* findPart(const ModelPart& root, std::string_view name);
/// The named part's transform in the space the root is placed in (the root's own transform
/// included); nothing when there is no such part.
std::optional<mat4> partMatrix(const ModelPart& root, std::string_view name);
/// Box around every mesh of the tree, in the root's parent space.
Bounds modelBounds(const ModelPart& root);

// Weapons. Each has a "Muzzle" empty at the barrel tip; magazines are separate parts for reloads.

/// Shop gun 0..3: compact pistol, SMG, assault rifle, scoped battle rifle. Out of range indices log
/// a warning and give the nearest gun.
ModelPart gunModel(int index);
/// Arena weapons: a wooden-stocked rifle, a scoped bolt-action ("Scope" part) and a launcher tube
/// with a "RocketMount" empty where rocketModel() sits when loaded.
ModelPart assaultRifleModel();
ModelPart sniperRifleModel();
ModelPart rocketLauncherModel();
/// Nose along +Z, origin at its middle; "Exhaust" empty at the tail.
ModelPart rocketModel();
/// Hand grenade centred on the origin, about 11 cm tall.
ModelPart grenadeModel();

// Characters.

/// Enemy soldier for tier 0 (light clothing), 1 (vest and helmet) or 2 (heavy dark armour), about
/// 1.9 m tall. Parts: "Hips" (root) > "LegL", "LegR", "Spine" > "Head", "ArmL", "ArmR", "Gun" >
/// "Muzzle". Out of range tiers log a warning and use the nearest.
ModelPart soldierModel(int tier);
/// A site worker for the patrol walkers, variant 0 to 2 (vest and hard hat colours, a toolbox on
/// variant 0): the soldier's parts and proportions, so the soldier's clips move it, but no rifle,
/// arms at its sides, blue overalls and a hi-vis vest.
ModelPart workerModel(int variant);
/// First-person hands: "HandR" at the origin (the gun's grip goes there), "HandL" forward on the
/// handguard; sleeves run back towards the camera.
ModelPart playerArmsModel();
/// The boss walker, about 5 m: "BossRobot" > "LegL" > "FootL", "LegR" > "FootR", "Body" > "top"
/// (the turret) > "Barrel0", "Barrel1", "Muzzle0", "Muzzle1"; and a "Label" empty above it all.
ModelPart bossRobotModel();
/// The walker burnt out: the same parts under the same names so it can take the robot's pose.
ModelPart robotWreckModel();

// Props, standing on y = 0.

/// 1 m wooden crate.
ModelPart crateModel();
/// 0.9 m oil drum; the explosive one is red with hazard bands.
ModelPart barrelModel(bool explosive);
/// 4 m street lamp with its arm towards +Z and a "Light" empty under the lamp head.
ModelPart lampPostModel();
/// White first-aid case with red crosses, 0.5 m wide.
ModelPart healthBoxModel();
/// Sandbag wall along X, centred, about 0.7 m high. Lengths outside 0.5..12 m log a warning and
/// are clamped.
ModelPart sandbagWallModel(float length);
/// 2 m concrete road barrier along X.
ModelPart concreteBarrierModel();
/// 6 m shipping container along X, doors at the +X end, in the given body colour.
ModelPart containerModel(const vec4& colour);

enum class BuildingStyle {
    Compound,    ///< plastered walls, small framed windows, parapet roof, wooden door
    Industrial,  ///< steel cladding, strip windows, roll-up door, roof vents
};
/// Blocky building: width along X, depth along Z, height up; the door faces +Z. Sizes outside
/// 2..40 m (height 2.5..30 m) log a warning and are clamped.
ModelPart buildingModel(float width, float depth, float height, BuildingStyle style);
/// Compound wall along X with end pillars, 0.35 m thick. Length 0.5..50 m, height 0.5..10 m.
ModelPart wallSegmentModel(float length, float height);
/// Flat-topped desert tree, about 4.5 m.
ModelPart treeModel();
/// Boulder about a metre across; the seed picks its shape and size, the same seed the same rock.
ModelPart rockModel(uint32_t seed);

}  // namespace sp
