#include "content/scenes/KitTestMap.h"

#include <string>

#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/PlayerPrefab.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

namespace pal = palette;
// Ground, tracks and outer walls follow this size, but buildings, cover, lamps, enemies and
// waypoints have fixed coordinates and would need moving by hand.
constexpr float kYard = 60.f;  // metres, square
constexpr float kWallHeight = 3.f;

void ground(Engine& e) {
    SceneObject& g = e.createObject("Ground");
    g.transform().setPosition(vec3(0.f, 0.f, 0.f));
    MeshBuilder b;
    // The plane is 80 m wide, so sand runs on for 10 m beyond each wall.
    b.add(mesh::plane(vec2(kYard + 20.f), 8), mat4(1.f), pal::kSand);
    // Darker tracks where vehicles crossed the yard.
    b.box(vec3(kYard, 0.02f, 3.f), vec3(0.f, 0.01f, -2.f), pal::kSandDark);
    // A strip 0.02 thick centred at 0.01 has its top 2 cm above the sand, which keeps the two
    // surfaces from flickering through each other.
    b.box(vec3(3.f, 0.02f, kYard), vec3(-2.f, 0.01f, 0.f), pal::kSandDark);
    g.addComponent<MeshRenderer>(std::make_shared<const MeshData>(b.take()), Material{});
    // One metre thick and centred at -0.5, so its top is level with the visible ground at y = 0.
    g.addComponent<BoxCollider>(vec3(kYard + 20.f, 1.f, kYard + 20.f), vec3(0.f, -0.5f, 0.f));
}

void perimeter(Engine& e) {
    // Each side in two halves: wall segments are made up to 50 m long.
    const float h = kYard * 0.5f, q = kYard * 0.25f;
    // With a 60 m yard, h is 30 and q is 15. The north halves are centred at x = -15 and 15, each
    // 30 m long, so they meet at x = 0 and end at the corners. East and west do the same along z,
    // turned by 90 degrees.
    for (float s : {-1.f, 1.f}) {
        const std::string side = s < 0.f ? "A" : "B";
        placeProp(e, "WallNorth" + side, wallSegmentModel(h, kWallHeight), vec3(s * q, 0.f, h), 0.f);
        placeProp(e, "WallSouth" + side, wallSegmentModel(h, kWallHeight), vec3(s * q, 0.f, -h), 0.f);
        placeProp(e, "WallEast" + side, wallSegmentModel(h, kWallHeight), vec3(h, 0.f, s * q), 90.f);
        placeProp(e, "WallWest" + side, wallSegmentModel(h, kWallHeight), vec3(-h, 0.f, s * q), 90.f);
    }
}

void buildings(Engine& e) {
    placeProp(e, "Compound", buildingModel(10.f, 8.f, 5.f, BuildingStyle::Compound), vec3(-16.f, 0.f, 18.f), 180.f);
    placeProp(e, "Warehouse", buildingModel(14.f, 9.f, 7.f, BuildingStyle::Industrial), vec3(15.f, 0.f, 19.f), 180.f);
    placeProp(e, "Hut", buildingModel(6.f, 6.f, 4.f, BuildingStyle::Compound), vec3(-21.f, 0.f, -14.f), 90.f);
}

void cover(Engine& e) {
    placeProp(e, "SandbagsMid", sandbagWallModel(5.f), vec3(0.f, 0.f, 4.f), 0.f);
    placeProp(e, "SandbagsWest", sandbagWallModel(4.f), vec3(-7.f, 0.f, -7.f), 30.f);
    placeProp(e, "BarrierA", concreteBarrierModel(), vec3(8.f, 0.f, -5.f), 0.f);
    placeProp(e, "BarrierB", concreteBarrierModel(), vec3(10.5f, 0.f, -3.f), 60.f);
    placeProp(e, "CrateA", crateModel(), vec3(-3.f, 0.f, 11.f), 10.f);
    placeProp(e, "CrateB", crateModel(), vec3(-4.2f, 0.f, 11.4f), 35.f);
    placeProp(e, "CrateC", crateModel(), vec3(-3.6f, 1.f, 11.2f), 20.f);
    placeProp(e, "CrateD", crateModel(), vec3(12.f, 0.f, 6.f), 0.f);
    placeProp(e, "ContainerEast", containerModel(pal::kRedDark), vec3(20.f, 0.f, -10.f), 90.f);
    placeProp(e, "ContainerSouth", containerModel(pal::kSky), vec3(4.f, 0.f, -16.f), 0.f);
    placeProp(e, "DrumA", barrelModel(false), vec3(-10.f, 0.f, 3.f), 0.f);
    placeProp(e, "DrumB", barrelModel(true), vec3(-10.8f, 0.f, 3.5f), 0.f);
    for (int i = 0; i < 4; ++i)
        placeProp(e, "Rock" + std::to_string(i), rockModel(11u + static_cast<uint32_t>(i)),
                  vec3(-24.f + 15.f * static_cast<float>(i), 0.f, -26.f + 2.f * static_cast<float>(i % 2)), 40.f * i);
    for (const vec3& at : {vec3(-25.f, 0.f, 25.f), vec3(25.f, 0.f, -25.f), vec3(25.f, 0.f, 5.f)}) {
        SceneObject& tree = placeProp(e, "Tree", treeModel(), at, 0.f, false);
        tree.addComponent<BoxCollider>(vec3(0.5f, 3.f, 0.5f), vec3(0.f, 1.5f, 0.f));  // the trunk only
    }
}

void lighting(Engine& e) {
    SceneObject& air = e.createObject("Environment");
    Environment env;
    env.fog.mode = FogMode::Linear;
    env.fog.start = 35.f;
    env.fog.end = 140.f;
    // Taking the horizon's colour lets distant shapes fade into the sky instead of into a visible
    // band.
    env.fog.color = env.sky.horizon;
    air.addComponent<SceneEnvironment>().environment = env;
    SceneObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles(vec3(50.f, -35.f, 0.f));
    auto& light = sun.addComponent<SceneLight>();
    light.type = LightType::Directional;
    light.color = vec3(1.f, 0.95f, 0.85f);
    light.intensity = 1.1f;
    for (const vec3& at : {vec3(-6.f, 0.f, -27.f), vec3(6.f, 0.f, 27.f)}) {
        SceneObject& lamp = placeProp(e, "Lamp", lampPostModel(), at, at.z > 0.f ? 180.f : 0.f, false);
        lamp.addComponent<BoxCollider>(vec3(0.3f, 4.f, 0.3f), vec3(0.f, 2.f, 0.f));
        // The lamp post model is expected to have a child at this path. If it has none, the post
        // still stands but gives no light.
        if (Transform* bulb = lamp.transform().find("LampPost/Light")) {
            auto& l = bulb->object().addComponent<SceneLight>();
            l.color = vec3(1.f, 0.85f, 0.6f);
            l.range = 9.f;
        }
    }
}

// Returns null when the template could not be instantiated, so callers that use the result have to
// check it.
SceneObject* enemy(Engine& e, int tier, const std::string& name, const vec3& at, float yaw) {
    SceneObject* o = e.instantiate(enemyTemplate(tier), at, fromEuler(vec3(0.f, yaw, 0.f)));
    if (o) o->setName(name);
    return o;
}

}  // namespace

void buildKitTestMap(Engine& e) {
    ground(e);
    perimeter(e);
    buildings(e);
    cover(e);
    lighting(e);

    // Six metres inside the south wall; the nearest enemy, Enemy4, starts about 24 m away.
    placePlayer(e, vec3(0.f, 0.f, -24.f), 0.f);

    enemy(e, 0, "Enemy1", vec3(-10.f, 0.f, 9.f), 180.f);
    SceneObject* patrol = enemy(e, 1, "Enemy2", vec3(6.f, 0.f, 10.f), 90.f);
    enemy(e, 2, "Enemy3", vec3(16.f, 0.f, 9.f), 200.f);
    enemy(e, 1, "Enemy4", vec3(-14.f, 0.f, -4.f), 60.f);

    SceneObject& routeObject = e.createObject("PatrolRoute");
    auto& route = routeObject.addComponent<KitPatrolRoute>();
    route.waitTime = 1.5f;
    // The first point is Enemy2's own starting position, so it begins on its route.
    const vec3 points[] = {{6.f, 0.f, 10.f}, {15.f, 0.f, 1.f}, {4.f, 0.f, -10.f}, {-11.f, 0.f, -1.f}, {-3.f, 0.f, 7.f}};
    for (size_t i = 0; i < std::size(points); ++i)
        e.createObject("Waypoint" + std::to_string(i), &routeObject.transform()).transform().setPosition(points[i]);
    // Without the enemy or its AI component the map still loads, just with no patrol.
    if (patrol)
        if (auto* ai = patrol->getComponent<KitEnemyAI>()) ai->SetWaypoints(&route);

    const Template box = aidBoxTemplate();
    if (SceneObject* a = e.instantiate(box, vec3(-4.f, 0.f, -19.f), quat(1, 0, 0, 0))) a->setName("AidBox1");
    if (SceneObject* b = e.instantiate(box, vec3(13.f, 0.f, -12.f), fromEuler(vec3(0.f, 30.f, 0.f))))
        b->setName("AidBox2");
}

void registerKitTestScene(Engine& engine) {
    engine.registerScene({ids::kKitTestScene, ids::kKitTestSceneName, buildKitTestMap});
}

}  // namespace sp
