#include "platform/kit/KitEnemySenses.h"

#include "platform/engine/Engine.h"
#include "platform/engine/System.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitPlayer.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {
constexpr float kPlayerSlack = 1.5f;  // metres: the capsule's radius and a step of running
}  // namespace

SceneObject* kitFindPlayer(const Engine& engine) { return engine.findWithTag("Player"); }

KitPlayer* kitPlayerOf(const SceneObject& player) { return player.getComponentInChildren<KitPlayer>(); }

namespace {
// Every enemy asks for the main camera every frame; a scene search each time made the sight checks
// grow with the scene. The camera found is kept for the rest of the frame while it still qualifies,
// by a system of the engine's so each engine keeps its own.
struct MainCameraCache : System {
    uint64_t frame = 0;
    bool filled = false;
    Ref<SceneCamera> camera;
};

SceneCamera* mainCameraThisFrame(Engine& engine) {
    MainCameraCache* cache = engine.system<MainCameraCache>();
    if (!cache) cache = &engine.addSystem<MainCameraCache>();
    const uint64_t frame = engine.time().frameCount;
    if (cache->filled && cache->frame == frame) {
        SceneCamera* c = cache->camera.get();
        if (!c) return SceneCamera::main(engine);
        if (c->enabled() && c->object().activeInHierarchy() && c->object().tag() == "MainCamera") return c;
    }
    SceneCamera* c = SceneCamera::main(engine);
    cache->filled = true;
    cache->frame = frame;
    cache->camera = c;
    return c;
}
}  // namespace

vec3 kitPlayerHead(Engine& engine, const SceneObject& player) {
    if (SceneCamera* cam = mainCameraThisFrame(engine)) {
        const Transform& ct = cam->transform();
        const auto* rig = cam->object().getComponent<KitCameraRig>();
        if (ct.isChildOf(player.transform()) || (rig && rig->player() == &player)) return ct.position();
    }
    return player.transform().position() + kUp * 0.6f;
}

bool kitIsPlayerPart(const SceneObject& o, const SceneObject& player) {
    return o.transform().isChildOf(player.transform());
}

bool kitClearLine(Engine& engine, const vec3& from, const vec3& to, const SceneObject& player) {
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    const vec3 d = to - from;
    const float dist = glm::length(d);
    if (!physics || dist < 1e-4f) return true;
    auto hit = physics->raycast(from, d / dist, dist, kKitEnemyRayMask, false);
    if (!hit) return true;
    // The player must be met near the target: bodies keep the pose of the last physics step, and a
    // player who has just been moved must not be seen through a wall at the old spot.
    return hit->object && kitIsPlayerPart(*hit->object, player) && hit->distance >= dist - kPlayerSlack;
}

}  // namespace sp
