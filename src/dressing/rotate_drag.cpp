#include "dressing/rotate_drag.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"

namespace sp {

void rotate::update() {
    const Input& in = engine().input();
    if (in.getMouseButton(0)) {
        RotateTransform(in.getAxis("Mouse X"), in.getAxis("Mouse Y"));
    } else if (in.touchCount() == 1) {
        // Phones have no mouse: one finger is the primary pointer, scaled like the mouse axes.
        const vec2 d = in.touches().front().deltaPosition * in.mouseSensitivity;
        RotateTransform(d.x, -d.y);
    } else {
        RotateTransform(0.f, 0.f);
    }
}

void rotate::RotateTransform(float xNum, float yNum) {
    xDeg -= friction * (static_cast<float>(speed) * xNum);
    yDeg -= friction * (static_cast<float>(speed) * yNum);
    fromRotation = transform().rotation();
    toRotation = fromEuler(vec3(yDeg, xDeg, 0.f));
    const float k = clamp01(engine().time().deltaTime * lerpSpeed);
    // Normalised linear interpolation along the shorter way round.
    const quat to = glm::dot(fromRotation, toRotation) < 0.f ? -toRotation : toRotation;
    transform().setRotation(glm::normalize(fromRotation * (1.f - k) + to * k));
}

}  // namespace sp
