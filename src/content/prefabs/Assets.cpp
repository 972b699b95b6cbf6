#include "content/prefabs/Assets.h"

#include <atomic>
#include <string>

#include "content/art/Models.h"
#include "content/art/PictureBank.h"
#include "content/sounds/SoundBank.h"
#include "platform/engine/CacheFolder.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitGun.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

namespace {
SoundBank& soundBank() {
    static SoundBank bank;
    return bank;
}

PictureBank& pictureBank() {
    static PictureBank bank = [] {
        PictureBank b;
        b.setCacheFolder(userCacheFolder());
        b.setShippedFolder(shippedCacheFolder());
        return b;
    }();
    return bank;
}

std::atomic<size_t> g_soundAsks{0}, g_pictureAsks{0};
}  // namespace

ClipPtr gameSound(std::string_view name) {
    ++g_soundAsks;
    return soundBank().get(name);
}

ArtAsks artAsksSoFar() { return {meshesModelled(), g_soundAsks.load(), g_pictureAsks.load()}; }

void prefetchMissionSounds() {
    std::vector<std::string> names;
    for (int i = 0; i < kKitGunCount; ++i) names.emplace_back(kitGunStats(i).shotSound);
    for (const char* n : {"reload", "empty_click", "ui_click", "footstep", "grenade_throw", "grenade_bounce", "impact1",
                          "impact2", "impact3", "explosion1", "explosion2", "explosion3", "headshot", "pickup",
                          "full_health", "shot_rifle", "shot_assault"})
        names.emplace_back(n);
    soundBank().prefetch(names);
}

ui::Sprite gameSprite(std::string_view name) {
    ++g_pictureAsks;
    return ui::Sprite{std::string(name), pictureBank().get(name)};
}

void drawAllGamePictures() { pictureBank().preloadAll(); }

void prefetchGamePictures(std::vector<std::string> names, PictureReady ready) {
    pictureBank().prefetch(std::move(names), std::move(ready));
}

SceneObject& spawnModelParts(Engine& engine, const ModelPart& model, Transform* parent) {
    SceneObject& o = engine.createObject(model.name, parent);
    o.transform().setLocalPosition(model.position);
    o.transform().setLocalRotation(model.rotation);
    o.transform().setLocalScale(model.scale);
    // A part without a mesh still gets its object, so its children keep their parent and their
    // path by name.
    if (model.mesh) o.addComponent<MeshRenderer>(model.mesh, Material{});
    for (const ModelPart& child : model.children) spawnModelParts(engine, child, &o.transform());
    return o;
}

SceneObject& placeProp(Engine& e, const std::string& name, const ModelPart& model, const vec3& at, float yaw,
                       bool solid) {
    SceneObject& holder = e.createObject(name);
    holder.transform().setPosition(at);
    holder.transform().setEulerAngles(vec3(0.f, yaw, 0.f));
    spawnModelParts(e, model, &holder.transform());
    if (solid) {
        // The box is in the holder's space and turns with it. A model with no valid bounds gets no
        // collider even when solid.
        const Bounds b = modelBounds(model);
        if (b.valid()) holder.addComponent<BoxCollider>(b.size(), b.center());
    }
    return holder;
}

}  // namespace sp
