#include "platform/camera/LookSensitivity.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

LookSensitivity::LookSensitivity() {
    exposeMethod("ScaleSensitivity", [this](const MessageArg& a) {
        const float s = messageFloat(a, 1.f);
        if (!std::isfinite(s) || s <= 0.f) {
            logWarning("LookSensitivity: sensitivity scale ", s, " ignored; it must be above 0");
            return;
        }
        sensitivityScale = s;
    });
}

void LookSensitivity::awake() {
    const vec3 e = transform().localEulerAngles();
    pitch_ = std::clamp(-deltaAngle(0.f, e.x), minimumPitch, maximumPitch);
    yaw_ = deltaAngle(0.f, e.y);
}

void LookSensitivity::setPitch(float degrees) {
    if (!std::isfinite(degrees)) return;
    pitch_ = std::clamp(degrees, minimumPitch, maximumPitch);
    applyOwnRotation();
}

void LookSensitivity::applyOwnRotation() {
    switch (axes) {
        case LookAxes::Horizontal: transform().setLocalEulerAngles(vec3(0.f, yaw_, 0.f)); break;
        case LookAxes::Vertical:
        case LookAxes::Both: transform().setLocalEulerAngles(vec3(-pitch_, yaw_, 0.f)); break;
    }
}

void LookSensitivity::update() {
    Engine& e = engine();
    if (e.time().timeScale <= 0.f) return;
    const Input& in = e.input();
    const float scale = std::isfinite(sensitivityScale) && sensitivityScale > 0.f ? sensitivityScale : 1.f;
    const float dx = in.getAxis("Mouse X") * sensitivityX * scale;
    const float dy = in.getAxis("Mouse Y") * sensitivityY * scale;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    if (axes != LookAxes::Vertical && dx != 0.f) {
        if (Transform* body = yawTarget.get(); body && body != &transform())
            body->rotate(vec3(0.f, dx, 0.f), Space::World);
        else
            yaw_ = deltaAngle(0.f, yaw_ + dx);
    }
    if (axes != LookAxes::Horizontal) pitch_ = std::clamp(pitch_ + dy, minimumPitch, maximumPitch);
    applyOwnRotation();
}

}  // namespace sp
