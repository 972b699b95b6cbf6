// Scene 6: a walled steel yard about 60 m square. The player starts at the south end among loose
// crates; the robots wait at the north end; steel containers (metal, they spark) and concrete
// give cover, and burning barrels and a fire pit hurt whoever stands in them.
#include "content/scenes/ArenaScene.h"

#include <string>

#include "actors/Robot_Gun.h"
#include "arena/ArenaControl.h"
#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/ArenaPrefabs.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "content/prefabs/RobotPrefabs.h"
#include "content/scenes/MissionDressing.h"
#include "content/scenes/MissionMaps_internal.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

namespace pal = palette;

constexpr float kSize = 60.f;
const vec3 kPlayerStart(0.f, 0.f, -22.f);
const vec3 kRobot1At(-6.f, 0.f, 20.f);
const vec3 kRobot2At(8.f, 0.f, 22.f);
constexpr float kMetal = 0.2f;
constexpr float kPainted = 0.21f;

// Tints every part of a placed model, as a coat of paint over its colours.
void paint(SceneObject& o, const vec4& tint) {
    for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) r->material.color = tint;
}

void makeMetal(SceneObject& o) {
    for (Collider* c : o.getComponents<Collider>()) c->material.staticFriction = kMetal;
}

void cover(Engine& e) {
    // Steel: containers and a row of plates; they take marks and spark.
    const std::pair<vec3, float> containers[] = {
        {{-16.f, 0.f, -4.f}, 90.f}, {{15.f, 0.f, 4.f}, 90.f}, {{-4.f, 0.f, 9.f}, 0.f}, {{22.f, 0.f, -16.f}, 0.f}};
    const vec4 tints[] = {pal::kSteel, pal::kRedDark, pal::kOliveDark, pal::kGunmetal};
    for (size_t i = 0; i < std::size(containers); ++i)
        makeMetal(placeProp(e, "Container" + std::to_string(i), containerModel(tints[i]), containers[i].first,
                            containers[i].second));
    // The plates leave the middle lane open from the start to the fire pit.
    const float plates[] = {-11.f, -5.f, 9.f};
    for (size_t i = 0; i < std::size(plates); ++i)
        makeMetal(placeProp(e, "SteelPlate" + std::to_string(i), wallSegmentModel(3.f, 2.2f), vec3(plates[i], 0.f, -10.f),
                            0.f));
    // Beside the last one, a painted plate: just off metal's friction, so it takes no marks.
    SceneObject& painted = placeProp(e, "PaintedPlate", wallSegmentModel(3.f, 2.2f), vec3(12.f, 0.f, -10.f), 0.f);
    for (Collider* c : painted.getComponents<Collider>()) c->material.staticFriction = kPainted;
    paint(painted, vec4(0.55f, 0.8f, 0.45f, 1.f));
    // Concrete and sand: plain surfaces.
    placeProp(e, "BarrierWest", concreteBarrierModel(), vec3(-8.f, 0.f, -17.f), 15.f);
    placeProp(e, "BarrierEast", concreteBarrierModel(), vec3(7.f, 0.f, -16.f), -20.f);
    placeProp(e, "BarrierMid", concreteBarrierModel(), vec3(4.f, 0.f, 0.f), 90.f);
    placeProp(e, "SandbagsNorth", sandbagWallModel(5.f), vec3(-18.f, 0.f, 14.f), 30.f);
    placeProp(e, "SandbagsSouth", sandbagWallModel(4.f), vec3(18.f, 0.f, -6.f), -60.f);
}

void crates(Engine& e) {
    const auto& spots = arenaCrateSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
        SceneObject& c = placeProp(e, "Crate" + std::to_string(i), crateModel(), spots[i], 23.f * static_cast<float>(i));
        // A blast turns it into a loose body, of a crate's weight.
        c.setTag("CanBeRigidbody");
        c.addComponent<BodyMass>(kCrateMass);
    }
}

ParticleSettings flames(float size) {
    ParticleSettings s;
    s.rate = 40.f * size;
    s.lifetime = {0.4f, 0.9f};
    s.speed = {0.8f, 1.8f};
    s.direction = kUp;
    s.coneAngle = 12.f;
    s.spawnRadius = 0.25f * size;
    s.startSize = 0.55f * size;
    s.endSize = 0.1f;
    s.startColor = vec4(1.f, 0.7f, 0.25f, 1.f);
    s.endColor = vec4(0.9f, 0.2f, 0.05f, 0.f);
    s.maxParticles = static_cast<int>(80 * size);
    return s;
}

// A fire the player must not stand in: a trigger tagged "Fire" on a kinematic body (trigger
// contacts want a body on one side, and one on the player would make it immortal), a flame and
// its light and crackle.
SceneObject& fire(Engine& e, const std::string& name, const vec3& at, float size, bool barrel) {
    SceneObject& holder = barrel ? placeProp(e, name, barrelModel(true), at, 0.f) : e.createObject(name);
    holder.transform().setPosition(at);
    SceneObject& f = e.createObject("Fire", &holder.transform());
    f.setTag("Fire");
    f.transform().setLocalPosition(vec3(0.f, barrel ? 0.95f : 0.05f, 0.f));
    auto& trigger = f.addComponent<BoxCollider>(vec3(1.2f * size, 1.6f, 1.2f * size), vec3(0.f, 0.6f, 0.f));
    trigger.isTrigger = true;
    auto& rb = f.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& p = f.addComponent<ParticleSystem>(flames(size), barrel ? 61u : 67u);
    p.additive = true;
    auto& light = f.addComponent<SceneLight>();
    light.color = vec3(1.f, 0.6f, 0.25f);
    light.intensity = 2.f;
    light.range = 6.f * size;
    return holder;
}

void fires(Engine& e) {
    fire(e, "BurningBarrel0", vec3(-12.f, 0.f, -14.f), 1.f, true);
    fire(e, "BurningBarrel1", vec3(12.f, 0.f, 12.f), 1.f, true);
    SceneObject& pit = fire(e, "FirePit", vec3(0.f, 0.f, -4.f), 2.f, false);
    // A ring of stones round the pit.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.f * kDeg2Rad;
        SceneObject& stone = placeProp(e, "PitStone" + std::to_string(i), rockModel(70u + static_cast<uint32_t>(i)),
                                       pit.transform().position() + vec3(std::cos(a), 0.f, std::sin(a)) * 1.6f,
                                       static_cast<float>(i) * 40.f, false);
        stone.transform().setLocalScale(vec3(0.5f));
    }
}

void lights(Engine& e) {
    Environment env;
    env.ambient = vec3(0.4f, 0.42f, 0.48f);
    env.ambientGround = vec3(0.26f, 0.25f, 0.24f);
    env.sky.zenith = vec3(0.3f, 0.36f, 0.48f);
    env.sky.horizon = vec3(0.72f, 0.62f, 0.52f);
    env.fog.mode = FogMode::Linear;
    env.fog.start = 40.f;
    env.fog.end = 140.f;
    env.fog.color = env.sky.horizon;
    mission_map::sky(e, env, vec3(38.f, 30.f, 0.f), vec3(1.f, 0.86f, 0.7f), 1.f);
    const std::pair<vec3, float> lamps[] = {{{-27.f, 0.f, -27.f}, 45.f},
                                            {{27.f, 0.f, -27.f}, -45.f},
                                            {{-27.f, 0.f, 27.f}, 135.f},
                                            {{27.f, 0.f, 27.f}, -135.f}};
    for (size_t i = 0; i < std::size(lamps); ++i)
        mission_map::lamp(e, "Lamp" + std::to_string(i), lamps[i].first, lamps[i].second, 14.f);
}

SceneObject& robot(Engine& e, const char* name, const vec3& at) {
    SceneObject* r = e.instantiate(bossRobotTemplate(), at, glm::angleAxis(glm::pi<float>(), kUp));
    r->setName(name);
    // Shots leave from the turret's centre line, between its barrels, so they go where it looks.
    Transform* top = r->transform().find("Model/Body/top");
    Transform* m0 = top ? top->find("Muzzle0") : nullptr;
    Transform* m1 = top ? top->find("Muzzle1") : nullptr;
    if (top && m0 && m1) {
        SceneObject& centre = e.createObject("ArenaMuzzle", top);
        centre.transform().setLocalPosition((m0->localPosition() + m1->localPosition()) * 0.5f);
        if (auto* gun = r->getComponent<Robot_Gun>()) gun->spawn = &centre.transform();
    }
    // The flow decides which robot fights.
    r->setActive(false);
    return *r;
}

}  // namespace

const std::vector<vec3>& arenaCrateSpots() {
    static const std::vector<vec3> spots = {
        {-3.f, 0.f, -19.f},  {-4.1f, 0.f, -18.6f}, {-3.5f, 1.f, -18.8f}, {5.f, 0.f, -12.f},
        {6.1f, 0.f, -12.3f}, {-14.f, 0.f, 4.f},    {-13.f, 0.f, 5.2f},   {10.f, 0.f, 14.f},
        {-22.f, 0.f, -20.f}, {20.f, 0.f, 22.f},    {-24.f, 0.f, 20.f},   {24.f, 0.f, 0.f},
    };
    return spots;
}

const std::vector<ArenaSpot>& arenaDressingSpots() {
    static const std::vector<ArenaSpot> spots = [] {
        const std::pair<vec3, float> at[] = {{{-26.f, 0.f, -8.f}, 90.f},  {{26.f, 0.f, 8.f}, -90.f},
                                             {{-10.f, 0.f, 26.f}, 180.f}, {{14.f, 0.f, -26.f}, 0.f},
                                             {{-20.f, 0.f, -26.f}, 0.f},  {{2.f, 0.f, 26.f}, 180.f},
                                             {{26.f, 0.f, -24.f}, -90.f}, {{-26.f, 0.f, 10.f}, 90.f}};
        std::vector<ArenaSpot> out;
        for (size_t i = 0; i < std::size(at); ++i)
            out.push_back({"Dressing" + std::to_string(i), at[i].first, at[i].second});
        return out;
    }();
    return spots;
}

void buildArenaScene(Engine& e) {
    mission_map::ground(e, kSize, pal::kConcrete, pal::kConcreteDark);
    mission_map::perimeter(e, kSize, 5.f);
    cover(e);
    crates(e);
    fires(e);
    lights(e);
    dressArena(e);

    buildArenaPlayer(e, kPlayerStart, 0.f);

    SceneObject& control = e.createObject("ArenaControl");
    auto& flow = control.addComponent<ArenaControl>();
    flow.robot1 = &robot(e, "robot1", kRobot1At);
    flow.robot2 = &robot(e, "robot2", kRobot2At);
}

}  // namespace sp
