#include "platform/render/scene/RenderComponents.h"

#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderSystem.h"

namespace sp {

RenderSystem* RenderComponent::system() const { return RenderSystem::of(engine()); }

void RenderComponent::onEnable() {
    if (RenderSystem* s = system()) s->add(this);
}

void RenderComponent::onDisable() {
    if (RenderSystem* s = system()) s->remove(this);
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    return mesh->bounds().transformed(transform().localToWorld());
}

Camera SceneCamera::view() const {
    Camera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fovY = fieldOfView;
    c.nearPlane = nearPlane;
    c.farPlane = farPlane;
    c.viewport = viewport;
    c.depth = depth;
    c.clear = clear;
    c.clearColor = clearColor;
    c.cullingMask = cullingMask;
    c.blur = blur;
    return c;
}

vec3 SceneCamera::worldToScreenPoint(const vec3& world) const {
    const vec2 size(static_cast<float>(engine().app().screenWidth), static_cast<float>(engine().app().screenHeight));
    return view().worldToScreen(world, size);
}

vec3 SceneCamera::screenPointToRayDirection(const vec2& pixel) const {
    const vec2 size(static_cast<float>(engine().app().screenWidth), static_cast<float>(engine().app().screenHeight));
    return view().screenRay(pixel, size);
}

// Goes through the tagged objects in the order the engine returns them. One without a SceneCamera,
// or with a disabled one, is passed over and the search continues.
SceneCamera* SceneCamera::main(const Engine& engine) {
    for (SceneObject* o : engine.findAllWithTag("MainCamera"))
        if (auto c = o->getComponent<SceneCamera>(); c && c->enabled()) return c;
    return nullptr;
}

void ParticleSystem::lateUpdate() {
    // Idle (a muzzle flash between shots), there is nothing to move or spawn, and finding a pose
    // deep in an animated rig costs more than all the rest: it is taken again when it next emits.
    if (emitter.idle()) {
        emitter.forgetPose();
        return;
    }
    emitter.update(engine().time().deltaTime, transform().position(), transform().rotation());
}

void ParticleSystem::emit(int count) {
    if (!emitter.hasPose()) emitter.setPose(transform().position(), transform().rotation());
    emitter.emit(count);
}

}  // namespace sp
