/*
 * Sets the blur flag of the SceneCamera on the same object: on when enabled and again in each late
 * update, off when disabled. Only onEnable() goes through camera(), so a missing camera is
 * reported there and not looked into every frame.
 */
#include "platform/camera/CameraBlur.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

SceneCamera* CameraBlur::camera() const {
    SceneCamera* cam = object().getComponent<SceneCamera>();
    if (!cam)
        engine().reportOnce(concat("blur:", object().name()),
                            concat("CameraBlur on '", object().name(), "' has no camera next to it; nothing blurs"));
    return cam;
}

void CameraBlur::onEnable() {
    if (SceneCamera* cam = camera()) cam->blur = true;
}

void CameraBlur::onDisable() {
    if (SceneCamera* cam = object().getComponent<SceneCamera>()) cam->blur = false;
}

void CameraBlur::lateUpdate() {
    if (SceneCamera* cam = object().getComponent<SceneCamera>()) cam->blur = true;
}

}  // namespace sp
