#include "platform/camera/LookSensitivity.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/options/Settings.h"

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
    // Euler x grows downwards and pitch_ upwards, hence the minus. The angle must be signed first:
    // a raw x of 350 would clamp to -80 instead of giving 10 degrees up.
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
    float ax = in.getAxis("Mouse X"), ay = in.getAxis("Mouse Y");
    const Settings options(e);
    if (Gamepad* pad = Gamepad::of(e)) {
        pad->claimPlay();
        // The stick gives a rate, the mouse a distance, so only the stick is multiplied by frame
        // time.
        const vec2 s = pad->stick(true) * options.look(LookDevice::Pad) * pad->lookScale *
                       (kPadUnitsPerSecond * e.time().deltaTime);
        ax += s.x;
        ay -= s.y;  // the stick's y grows downwards
    }
    // Comes after the sum, so inverting applies to mouse and pad alike.
    if (options.invertY()) ay = -ay;
    const float dx = ax * sensitivityX * scale;
    const float dy = ay * sensitivityY * scale;
    // pitch_ and yaw_ accumulate, so one non-finite step would stay in them.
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
