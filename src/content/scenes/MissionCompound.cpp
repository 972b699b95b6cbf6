// Scene 4: a walled desert compound about 100 m square. The player starts by the south wall; the
// enemies come from the houses, the courtyard and the far corners.
#include <string>
#include <vector>

#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/scenes/MissionDressing.h"
#include "content/scenes/MissionMaps.h"
#include "content/scenes/MissionMaps_internal.h"
#include "platform/engine/Engine.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/StaticBatch.h"

namespace sp {
namespace {

namespace pal = palette;

// Sizes the ground and the outer wall only. Houses, cover, lamps and spawn points have fixed
// coordinates and do not follow a change here.
constexpr float kSize = 100.f;
const vec3 kPlayerStart(0.f, 0.f, -42.f);

void houses(Engine& e) {
    const auto compound = BuildingStyle::Compound;
    placeProp(e, "HouseNorthWest", buildingModel(14.f, 10.f, 6.f, compound), vec3(-30.f, 0.f, 34.f), 180.f);
    placeProp(e, "HouseNorth", buildingModel(10.f, 8.f, 5.f, compound), vec3(-4.f, 0.f, 38.f), 180.f);
    placeProp(e, "HouseNorthEast", buildingModel(12.f, 12.f, 8.f, compound), vec3(28.f, 0.f, 32.f), 200.f);
    placeProp(e, "HouseWest", buildingModel(8.f, 12.f, 5.f, compound), vec3(-38.f, 0.f, 2.f), 90.f);
    placeProp(e, "HouseEast", buildingModel(9.f, 9.f, 6.f, compound), vec3(36.f, 0.f, -4.f), 270.f);
    placeProp(e, "HutSouthWest", buildingModel(6.f, 6.f, 4.f, compound), vec3(-30.f, 0.f, -32.f), 30.f);
    placeProp(e, "Storehouse", buildingModel(12.f, 8.f, 6.f, BuildingStyle::Industrial), vec3(26.f, 0.f, -30.f), 0.f);
    // The inner courtyard: a low wall with gaps on every side.
    placeProp(e, "CourtWallNorth", wallSegmentModel(8.f, 1.8f), vec3(-6.f, 0.f, 14.f), 0.f);
    // With CourtWallNorth covering x = -10 to -2 and this one 6 to 12, the north side has an
    // opening 8 m wide.
    placeProp(e, "CourtWallNorthB", wallSegmentModel(6.f, 1.8f), vec3(9.f, 0.f, 14.f), 0.f);
    placeProp(e, "CourtWallSouth", wallSegmentModel(7.f, 1.8f), vec3(-7.f, 0.f, -2.f), 0.f);
    // The south opening runs from x = -3.5 to 4.5, also 8 m, roughly facing the north one.
    placeProp(e, "CourtWallSouthB", wallSegmentModel(7.f, 1.8f), vec3(8.f, 0.f, -2.f), 0.f);
    // The side walls span z = 1 to 11 while the other two lie at z = -2 and 14, so the ways in
    // from west and east are the 3 m gaps at the corners.
    placeProp(e, "CourtWallWest", wallSegmentModel(10.f, 1.8f), vec3(-12.f, 0.f, 6.f), 90.f);
    placeProp(e, "CourtWallEast", wallSegmentModel(10.f, 1.8f), vec3(13.f, 0.f, 6.f), 90.f);
}

void cover(Engine& e) {
    // Sandbag line across the gate approach and a few posts further in.
    placeProp(e, "SandbagsGate", sandbagWallModel(6.f), vec3(-3.f, 0.f, -34.f), 0.f);
    placeProp(e, "SandbagsGateEast", sandbagWallModel(4.f), vec3(9.f, 0.f, -30.f), -25.f);
    placeProp(e, "SandbagsWest", sandbagWallModel(5.f), vec3(-20.f, 0.f, -14.f), 70.f);
    placeProp(e, "SandbagsEast", sandbagWallModel(5.f), vec3(22.f, 0.f, 10.f), 110.f);
    placeProp(e, "SandbagsCourt", sandbagWallModel(3.f), vec3(0.f, 0.f, 6.f), 0.f);
    placeProp(e, "BarrierGateA", concreteBarrierModel(), vec3(-10.f, 0.f, -40.f), 0.f);
    placeProp(e, "BarrierGateB", concreteBarrierModel(), vec3(10.f, 0.f, -40.f), 0.f);
    placeProp(e, "BarrierMid", concreteBarrierModel(), vec3(-16.f, 0.f, 20.f), 45.f);
    const vec3 crates[] = {{-8.f, 0.f, -20.f},   {-9.1f, 0.f, -19.6f}, {-8.5f, 1.f, -19.8f}, {16.f, 0.f, -14.f},
                           {17.1f, 0.f, -14.3f}, {4.f, 0.f, 24.f},     {-24.f, 0.f, 16.f},   {31.f, 0.f, 14.f}};
    for (size_t i = 0; i < std::size(crates); ++i)
        placeProp(e, "Crate" + std::to_string(i), crateModel(), crates[i], 17.f * static_cast<float>(i));
    placeProp(e, "ContainerWest", containerModel(pal::kOliveDark), vec3(-36.f, 0.f, -18.f), 90.f);
    placeProp(e, "ContainerNorth", containerModel(pal::kRedDark), vec3(12.f, 0.f, 42.f), 0.f);
    const vec3 drums[] = {{-14.f, 0.f, -6.f}, {-14.8f, 0.f, -5.4f}, {20.f, 0.f, 22.f}, {-2.f, 0.f, 30.f}};
    for (size_t i = 0; i < std::size(drums); ++i)
        placeProp(e, "Drum" + std::to_string(i), barrelModel(i % 2 == 1), drums[i], 0.f);
    for (int i = 0; i < 6; ++i)
        placeProp(e, "Rock" + std::to_string(i), rockModel(40u + static_cast<uint32_t>(i)),
                  vec3(-44.f + 17.f * static_cast<float>(i), 0.f, 46.f - 3.f * static_cast<float>(i % 2)), 50.f * i);
    for (const vec3& at :
         {vec3(-44.f, 0.f, -44.f), vec3(44.f, 0.f, 44.f), vec3(-2.f, 0.f, 8.f), vec3(42.f, 0.f, -16.f)}) {
        SceneObject& tree = placeProp(e, "Palm", treeModel(), at, at.x * 7.f, false);
        tree.addComponent<BoxCollider>(vec3(0.5f, 3.f, 0.5f), vec3(0.f, 1.5f, 0.f));  // the trunk only
    }
}

void lights(Engine& e) {
    Environment env;
    env.ambient = vec3(0.42f, 0.44f, 0.5f);
    env.ambientGround = vec3(0.32f, 0.27f, 0.22f);
    env.sky.zenith = vec3(0.22f, 0.46f, 0.82f);
    env.sky.horizon = vec3(0.86f, 0.8f, 0.7f);
    env.fog.mode = FogMode::Linear;
    env.fog.start = 45.f;
    env.fog.end = 170.f;
    env.fog.color = env.sky.horizon;
    mission_map::sky(e, env, vec3(48.f, -40.f, 0.f), vec3(1.f, 0.94f, 0.82f), 1.15f);
    const std::pair<vec3, float> lamps[] = {{{-6.f, 0.f, -46.f}, 0.f},   {{6.f, 0.f, -46.f}, 0.f},
                                            {{-14.f, 0.f, 6.f}, 90.f},   {{15.f, 0.f, 6.f}, 270.f},
                                            {{-30.f, 0.f, 26.f}, 180.f}, {{28.f, 0.f, 22.f}, 180.f}};
    for (size_t i = 0; i < std::size(lamps); ++i)
        mission_map::lamp(e, "Lamp" + std::to_string(i), lamps[i].first, lamps[i].second, 11.f);
}

}  // namespace

void buildMissionCompound(Engine& e) {
    const std::vector<SceneObject*> before = e.rootObjects();
    mission_map::ground(e, kSize, pal::kSand, pal::kSandDark);
    mission_map::perimeter(e, kSize, 3.2f);
    houses(e);
    cover(e);
    lights(e);
    const std::vector<SceneObject*> fixed = mission_map::madeSince(e, before);

    // Dressing: breakable props, flickering lamps, the radar dish, the painted screen, the zone plate.
    dressMissionCompound(e);
    // The fixed parts merged once every lamp, breakable ones too, is in place.
    batchStaticMeshes(e, fixed);

    placePlayer(e, kPlayerStart, 0.f, {.touchPauseButton = false});

    mission_map::MissionSite site;
    site.spawnPoints = mission_map::spawnPoints(e, {
                                                       {-30.f, 0.f, 23.f},
                                                       {-4.f, 0.f, 32.f},
                                                       {28.f, 0.f, 19.f},
                                                       {-28.f, 0.f, 2.f},
                                                       {28.f, 0.f, -4.f},
                                                       {0.f, 0.f, 8.f},
                                                       {-26.f, 0.f, -26.f},
                                                       {20.f, 0.f, -22.f},
                                                       {-40.f, 0.f, 42.f},
                                                       {42.f, 0.f, 40.f},
                                                       {-14.f, 0.f, -24.f},
                                                       {12.f, 0.f, -20.f},
                                                   });
    site.patrolRoute = &mission_map::patrolRoute(e,
                                                 {{0.f, 0.f, 10.f},
                                                  {-20.f, 0.f, 22.f},
                                                  {-24.f, 0.f, -6.f},
                                                  {0.f, 0.f, -18.f},
                                                  {22.f, 0.f, -8.f},
                                                  {20.f, 0.f, 20.f}},
                                                 1.5f);
    site.boxPositions =
        mission_map::aidSpots(e, {{-12.f, 0.f, -28.f}, {12.f, 0.f, -8.f}, {-22.f, 0.f, 8.f}, {10.f, 0.f, 28.f}});
    // Guards on their rounds: the courtyard, the east side and the west side.
    mission_map::patrolWalker(e, 0, {{-8.f, 0.f, 2.f}, {8.f, 0.f, 2.f}, {8.f, 0.f, 11.f}, {-8.f, 0.f, 11.f}}, 1.3f);
    mission_map::patrolWalker(e, 1, {{26.f, 0.f, -18.f}, {28.f, 0.f, 4.f}, {16.f, 0.f, 18.f}}, 1.5f);
    mission_map::patrolWalker(e, 2, {{-28.f, 0.f, -20.f}, {-28.f, 0.f, 12.f}, {-20.f, 0.f, -4.f}}, 1.4f);
    mission_map::setUpMission(e, site);
}

}  // namespace sp
