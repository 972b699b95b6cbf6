// The yard at dusk behind the main menu: the boss robot among crates, containers and lamps.
#include <cmath>

#include "content/art/Models.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "content/scenes/FrontEndMenu_internal.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp::frontend_menu {
namespace {

// The camera drifts round the robot so the yard reads as a place, not a picture.
class YardOrbit : public Component {
public:
    // The angle grows by 6 degrees per second at any frame rate, so a full circle takes 60
    // seconds. At the starting 20 degrees the camera stands near (5.8, 4.5, -16).
    void update() override {
        angle_ += engine().time().deltaTime * 6.f;
        const float r = 17.f;
        const vec3 at(std::sin(angle_ * kDeg2Rad) * r, 4.5f, -std::cos(angle_ * kDeg2Rad) * r);
        transform().setPosition(at);
        // Must follow setPosition: the aim depends on where the camera stands, so the other order
        // would aim from the previous frame's spot.
        transform().lookAt(vec3(0.f, 3.2f, 0.f));
    }

private:
    float angle_ = 20.f;
};

void place(Engine& e, const ModelPart& model, const vec3& at, float yaw = 0.f) {
    SceneObject& o = spawnModelParts(e, model);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.f, yaw, 0.f});
}

// Post and light are separate objects set from the same point, the light 4.2 above the foot.
// buildYardBackdrop picks the lights out by the name LampLight, so a rename here alone would leave
// them steady.
void lamp(Engine& e, const vec3& at, const vec3& colour) {
    place(e, lampPostModel(), at);
    SceneObject& light = e.createObject("LampLight");
    light.transform().setPosition(at + vec3(0.f, 4.2f, 0.f));
    auto& l = light.addComponent<SceneLight>();
    l.color = colour;
    l.intensity = 1.6f;
    l.range = 11.f;
}

}  // namespace

void buildYardBackdrop(Engine& e) {
    SceneObject& air = e.createObject("Environment");
    auto& env = air.addComponent<SceneEnvironment>().environment;
    env.sky.zenith = {0.18f, 0.24f, 0.42f};
    env.sky.horizon = {0.95f, 0.62f, 0.38f};
    env.ambient = {0.42f, 0.38f, 0.42f};
    env.ambientGround = {0.3f, 0.24f, 0.2f};
    // Fog starts 25 units from the camera and is full at 120. From the opening view the rock at
    // (6, 0, 30) is about 46 units away, so it is roughly a fifth fogged.
    env.fog = {FogMode::Linear, {0.9f, 0.62f, 0.45f}, 25.f, 120.f, 0.02f};

    SceneObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({28.f, -35.f, 0.f});
    auto& s = sun.addComponent<SceneLight>();
    s.type = LightType::Directional;
    s.color = {1.f, 0.82f, 0.62f};
    s.intensity = 1.1f;

    SceneObject& ground = e.createObject("Ground");
    // The box is 0.5 thick, so sinking its centre by 0.25 puts the top at y = 0, the height the
    // models are placed at.
    ground.transform().setPosition({0.f, -0.25f, 0.f});
    Material sand;
    sand.color = {0.78f, 0.66f, 0.48f, 1.f};
    ground.addComponent<MeshRenderer>(std::make_shared<MeshData>(mesh::box(vec3(160.f, 0.5f, 160.f))), sand);

    place(e, bossRobotModel(), {0.f, 0.f, 0.f}, 200.f);
    place(e, crateModel(), {5.f, 0.f, 3.f}, 15.f);
    place(e, crateModel(), {5.6f, 0.f, 4.4f}, 40.f);
    place(e, barrelModel(true), {-5.f, 0.f, 2.5f});
    place(e, barrelModel(false), {-5.8f, 0.f, 3.4f});
    place(e, sandbagWallModel(5.f), {-7.f, 0.f, -5.f}, 30.f);
    place(e, concreteBarrierModel(), {7.f, 0.f, -6.f}, -20.f);
    place(e, containerModel({0.7f, 0.25f, 0.15f, 1.f}), {-14.f, 0.f, 10.f}, 75.f);
    place(e, containerModel({0.2f, 0.4f, 0.55f, 1.f}), {15.f, 0.f, 12.f}, -60.f);
    place(e, buildingModel(10.f, 8.f, 7.f, BuildingStyle::Compound), {-22.f, 0.f, -18.f}, 20.f);
    place(e, buildingModel(12.f, 9.f, 9.f, BuildingStyle::Industrial), {24.f, 0.f, -16.f}, -25.f);
    place(e, treeModel(), {-18.f, 0.f, 4.f});
    place(e, treeModel(), {19.f, 0.f, 2.f}, 90.f);
    for (int i = 0; i < 6; ++i) place(e, rockModel(static_cast<uint32_t>(i + 3)), {-30.f + i * 12.f, 0.f, 30.f});
    // Both lamps have to exist before the flicker loop below searches the scene. The sun is a
    // SceneLight too, and only its different name keeps it out of the flicker.
    lamp(e, {9.f, 0.f, -2.f}, {1.f, 0.75f, 0.45f});
    lamp(e, {-9.f, 0.f, -1.f}, {0.6f, 0.8f, 1.f});

    // Dressing: the yard's lamps waver, out of step with each other.
    for (SceneLight* l : e.findObjectsOfType<SceneLight>())
        if (l->object().name() == "LampLight") addFlicker(*l, 0.9f, 2.1f);

    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<SceneCamera>().fieldOfView = 55.f;
    cam.addComponent<AudioListener>();
    // No position is set on the camera here because the orbit overwrites it on each update.
    cam.addComponent<YardOrbit>();
}

}  // namespace sp::frontend_menu
