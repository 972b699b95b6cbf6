#include "content/prefabs/Assets.h"

#include <string>

#include "content/art/Models.h"
#include "content/art/PictureBank.h"
#include "content/sounds/SoundBank.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

ClipPtr gameSound(std::string_view name) {
    static SoundBank bank;
    return bank.get(name);
}

ui::Sprite gameSprite(std::string_view name) {
    static PictureBank bank;
    return ui::Sprite{std::string(name), bank.get(name)};
}

SceneObject& spawnModelParts(Engine& engine, const ModelPart& model, Transform* parent) {
    SceneObject& o = engine.createObject(model.name, parent);
    o.transform().setLocalPosition(model.position);
    o.transform().setLocalRotation(model.rotation);
    o.transform().setLocalScale(model.scale);
    if (model.mesh) o.addComponent<MeshRenderer>(model.mesh, Material{});
    for (const ModelPart& child : model.children) spawnModelParts(engine, child, &o.transform());
    return o;
}

}  // namespace sp
