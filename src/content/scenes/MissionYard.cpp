// Scene 5: an industrial yard about 100 m square at dusk: warehouses, stacked containers, drum
// stores and a loading bay. The player starts in the west corner; the enemies come from the aisles.
#include <string>
#include <vector>

#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/scenes/MissionDressing.h"
#include "content/scenes/MissionMaps.h"
#include "content/scenes/MissionMaps_internal.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/StaticBatch.h"

namespace sp {
namespace {

namespace pal = palette;

// Lays out the yard's fixed scenery from hand-placed tables, then puts the player in and hands
// spawn points, patrol route and aid spots to the shared mission wiring. The helpers share no
// state: each adds named props straight to the engine's current scene, so the tables are the whole
// layout. Positions are metres from the yard's centre and yaws are degrees. The wiring has to come
// last, because it looks the player up in the scene and reads the filled-in site.
constexpr float kSize = 100.f;
// Lies 8 m inside the west wall and 10 m inside the south wall, since the perimeter puts walls at
// plus and minus half of kSize, 50 m.
const vec3 kPlayerStart(-42.f, 0.f, -40.f);

// The yaw follows the side of the yard a building stands on: 180 in the north, 270 in the east, 90
// in the west and 0 in the south. That way the same side of each model is turned inwards; a
// building moved to another side needs its yaw changed too.
void warehouses(Engine& e) {
    const auto industrial = BuildingStyle::Industrial;
    placeProp(e, "WarehouseNorth", buildingModel(26.f, 14.f, 9.f, industrial), vec3(-14.f, 0.f, 38.f), 180.f);
    placeProp(e, "WarehouseEast", buildingModel(20.f, 12.f, 8.f, industrial), vec3(36.f, 0.f, 10.f), 270.f);
    placeProp(e, "Workshop", buildingModel(12.f, 10.f, 6.f, industrial), vec3(-36.f, 0.f, 8.f), 90.f);
    placeProp(e, "GuardHouse", buildingModel(6.f, 6.f, 4.f, BuildingStyle::Compound), vec3(-24.f, 0.f, -44.f), 0.f);
    placeProp(e, "Office", buildingModel(10.f, 8.f, 7.f, BuildingStyle::Compound), vec3(30.f, 0.f, -34.f), 0.f);
}

void containers(Engine& e) {
    // Stacks two high make the aisles; the odd single box is cover.
    const vec4 colours[] = {pal::kSky, pal::kRedDark, pal::kOlive, pal::kOrange, pal::kSteel, pal::kGunmetal};
    struct Stack {
        vec3 at;
        float yaw;
        int height;
    };
    const Stack stacks[] = {{{-8.f, 0.f, 14.f}, 0.f, 2},   {{-8.f, 0.f, 16.6f}, 0.f, 1}, {{8.f, 0.f, 14.f}, 0.f, 2},
                            {{0.f, 0.f, -4.f}, 90.f, 2},   {{3.f, 0.f, -4.f}, 90.f, 1},  {{-18.f, 0.f, -12.f}, 0.f, 1},
                            {{18.f, 0.f, -14.f}, 90.f, 2}, {{22.f, 0.f, 28.f}, 0.f, 1},  {{-24.f, 0.f, 22.f}, 90.f, 1},
                            {{12.f, 0.f, -28.f}, 0.f, 1}};
    int n = 0;
    for (const Stack& s : stacks)
        for (int level = 0; level < s.height; ++level, ++n)
            placeProp(e, "Container" + std::to_string(n), containerModel(colours[n % std::size(colours)]),
                      s.at + vec3(0.f, 2.6f * static_cast<float>(level), 0.f), s.yaw + 4.f * static_cast<float>(level));
}

void cover(Engine& e) {
    const std::pair<vec3, float> barriers[] = {{{-32.f, 0.f, -18.f}, 0.f}, {{-29.f, 0.f, -18.5f}, 10.f},
                                               {{6.f, 0.f, 2.f}, 90.f},    {{-4.f, 0.f, 26.f}, 0.f},
                                               {{28.f, 0.f, -12.f}, 30.f}, {{-12.f, 0.f, -30.f}, 90.f}};
    for (size_t i = 0; i < std::size(barriers); ++i)
        placeProp(e, "Barrier" + std::to_string(i), concreteBarrierModel(), barriers[i].first, barriers[i].second);
    placeProp(e, "SandbagsBay", sandbagWallModel(6.f), vec3(-16.f, 0.f, -34.f), 90.f);
    placeProp(e, "SandbagsAisle", sandbagWallModel(4.f), vec3(0.f, 0.f, 8.f), 0.f);
    placeProp(e, "SandbagsOffice", sandbagWallModel(5.f), vec3(30.f, 0.f, -24.f), 0.f);
    // Drum stores: explosive red ones mixed in with plain steel.
    const vec3 drums[] = {{-14.f, 0.f, -20.f}, {-14.9f, 0.f, -20.4f}, {-14.4f, 0.f, -19.3f}, {14.f, 0.f, 4.f},
                          {14.8f, 0.f, 4.5f},  {38.f, 0.f, 38.f},     {37.1f, 0.f, 38.4f},   {-40.f, 0.f, 40.f}};
    for (size_t i = 0; i < std::size(drums); ++i)
        placeProp(e, "Drum" + std::to_string(i), barrelModel(i % 3 == 0), drums[i], 0.f);
    const vec3 crates[] = {{-20.f, 0.f, 0.f}, {-21.1f, 0.f, 0.3f}, {-20.5f, 1.f, 0.1f}, {20.f, 0.f, 20.f},
                           {4.f, 0.f, -20.f}, {5.1f, 0.f, -20.2f}, {-6.f, 0.f, -38.f},  {40.f, 0.f, -10.f}};
    for (size_t i = 0; i < std::size(crates); ++i)
        placeProp(e, "Crate" + std::to_string(i), crateModel(), crates[i], 23.f * static_cast<float>(i));
    for (int i = 0; i < 4; ++i)
        placeProp(e, "Rubble" + std::to_string(i), rockModel(70u + static_cast<uint32_t>(i)),
                  vec3(44.f - 3.f * static_cast<float>(i), 0.f, -44.f + 26.f * static_cast<float>(i)), 80.f * i);
}

void lights(Engine& e) {
    // Late evening: a low orange sun, a darker sky and closer haze, so the lamps count.
    Environment env;
    env.ambient = vec3(0.34f, 0.34f, 0.42f);
    env.ambientGround = vec3(0.22f, 0.2f, 0.2f);
    env.sky.zenith = vec3(0.18f, 0.24f, 0.45f);
    env.sky.horizon = vec3(0.9f, 0.62f, 0.45f);
    env.fog.mode = FogMode::Linear;
    env.fog.start = 30.f;
    env.fog.end = 130.f;
    env.fog.color = vec3(0.72f, 0.55f, 0.45f);
    mission_map::sky(e, env, vec3(18.f, 65.f, 0.f), vec3(1.f, 0.72f, 0.5f), 0.95f);
    const std::pair<vec3, float> lamps[] = {
        {{-46.f, 0.f, -30.f}, 90.f}, {{-10.f, 0.f, 4.f}, 90.f},   {{10.f, 0.f, 4.f}, 270.f}, {{-14.f, 0.f, 28.f}, 180.f},
        {{26.f, 0.f, 10.f}, 90.f},   {{30.f, 0.f, -28.f}, 180.f}, {{-4.f, 0.f, -30.f}, 0.f}, {{24.f, 0.f, 40.f}, 180.f}};
    for (size_t i = 0; i < std::size(lamps); ++i)
        mission_map::lamp(e, "Lamp" + std::to_string(i), lamps[i].first, lamps[i].second, 13.f);
}

}  // namespace

void buildMissionYard(Engine& e) {
    const std::vector<SceneObject*> before = e.rootObjects();
    mission_map::ground(e, kSize, pal::kConcrete, pal::kConcreteDark);
    mission_map::perimeter(e, kSize, 4.f);
    warehouses(e);
    containers(e);
    cover(e);
    lights(e);
    const std::vector<SceneObject*> fixed = mission_map::madeSince(e, before);

    // Dressing: breakable props, flickering lamps, the radar dish, the painted screen, the zone plate.
    dressMissionYard(e);
    // The fixed parts merged once every lamp, breakable ones too, is in place.
    batchStaticMeshes(e, fixed);

    placePlayer(e, kPlayerStart, 45.f, {.touchPauseButton = false});

    mission_map::MissionSite site;
    site.spawnPoints = mission_map::spawnPoints(e, {
                                                       {-14.f, 0.f, 25.f},
                                                       {0.f, 0.f, 22.f},
                                                       {24.f, 0.f, 22.f},
                                                       {26.f, 0.f, 4.f},
                                                       {0.f, 0.f, 2.f},
                                                       {-28.f, 0.f, 8.f},
                                                       {12.f, 0.f, -20.f},
                                                       {28.f, 0.f, -20.f},
                                                       {40.f, 0.f, 40.f},
                                                       {-40.f, 0.f, 30.f},
                                                       {-10.f, 0.f, -16.f},
                                                       {10.f, 0.f, -38.f},
                                                   });
    site.patrolRoute = &mission_map::patrolRoute(e,
                                                 {{-14.f, 0.f, 24.f},
                                                  {16.f, 0.f, 24.f},
                                                  {24.f, 0.f, -6.f},
                                                  {8.f, 0.f, -14.f},
                                                  {-12.f, 0.f, -6.f},
                                                  {-16.f, 0.f, 10.f}},
                                                 2.f);
    site.boxPositions =
        mission_map::aidSpots(e, {{-34.f, 0.f, -30.f}, {6.f, 0.f, -12.f}, {0.f, 0.f, 18.f}, {22.f, 0.f, 0.f}});
    // Yard hands on their rounds: the west aisles and the east side.
    mission_map::patrolWalker(e, 0, {{-26.f, 0.f, -6.f}, {-28.f, 0.f, 18.f}, {-12.f, 0.f, 24.f}, {-14.f, 0.f, 6.f}},
                              1.4f);
    mission_map::patrolWalker(e, 1, {{22.f, 0.f, -22.f}, {26.f, 0.f, -2.f}, {26.f, 0.f, 22.f}, {14.f, 0.f, 22.f}}, 1.3f);
    mission_map::setUpMission(e, site);
}

}  // namespace sp
