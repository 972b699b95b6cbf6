#include "platform/physics/CharacterMotor.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sp {

namespace {

bool positive(float v) { return std::isfinite(v) && v > 0.f; }

}  // namespace

MotorSettings sanitisedMotorSettings(const MotorSettings& in) {
    const MotorSettings defaults;
    MotorSettings s = in;
    std::string fixed;
    auto replace = [&](float& field, float value, const char* name) {
        field = value;
        fixed += concat(" ", name);
    };
    if (!positive(s.radius)) replace(s.radius, defaults.radius, "radius");
    if (!positive(s.height)) replace(s.height, defaults.height, "height");
    if (s.height < 2.f * s.radius) replace(s.height, 2.f * s.radius, "height(under the diameter)");
    if (!std::isfinite(s.stepOffset) || s.stepOffset < 0.f) replace(s.stepOffset, defaults.stepOffset, "stepOffset");
    if (!std::isfinite(s.slopeLimit) || s.slopeLimit < 0.f || s.slopeLimit > 90.f)
        replace(s.slopeLimit, defaults.slopeLimit, "slopeLimit");
    if (!std::isfinite(s.skinWidth) || s.skinWidth < 0.f || s.skinWidth >= s.radius)
        replace(s.skinWidth, std::min(defaults.skinWidth, s.radius * 0.5f), "skinWidth");
    if (!fixed.empty()) logWarning("physics: character motor settings replaced:", fixed);
    return s;
}

CharacterMotor::CharacterMotor(const CollisionQuery& query, const MotorSettings& settings, const vec3& position)
    : query_(query), settings_(sanitisedMotorSettings(settings)), position_(0.f) {
    teleport(position);
}

MoveFlags CharacterMotor::move(const vec3& displacement) {
    const MoveResult r = moveCapsule(query_, settings_, position_, displacement, flags_.grounded);
    position_ = r.position;
    flags_ = r.flags;
    groundNormal_ = r.groundNormal;
    return flags_;
}

MoveFlags CharacterMotor::walk(const vec3& horizontalVelocity, float dt) {
    if (!positive(dt) || !std::isfinite(horizontalVelocity.x) || !std::isfinite(horizontalVelocity.z)) {
        logWarning("physics: character walk ignored, needs a finite velocity and a positive dt (got ", dt, ")");
        return flags_;
    }
    verticalSpeed_ -= gravity_ * dt;
    const MoveFlags f = move({horizontalVelocity.x * dt, verticalSpeed_ * dt, horizontalVelocity.z * dt});
    // Landing and ceilings take the vertical speed; a walk off a ledge keeps falling from 0.
    if (f.grounded && verticalSpeed_ < 0.f) verticalSpeed_ = 0.f;
    if (f.ceiling && verticalSpeed_ > 0.f) verticalSpeed_ = 0.f;
    return f;
}

bool CharacterMotor::jump(float speed) {
    if (!flags_.grounded || !positive(speed)) return false;
    verticalSpeed_ = speed;
    flags_.grounded = false;
    return true;
}

void CharacterMotor::teleport(const vec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        logWarning("physics: character teleport ignored, non-finite position");
        return;
    }
    position_ = position;
    flags_ = {};
    groundNormal_ = kUp;
    verticalSpeed_ = 0.f;
}

void CharacterMotor::setVerticalSpeed(float speed) {
    if (std::isfinite(speed))
        verticalSpeed_ = speed;
    else
        logWarning("physics: character vertical speed ignored, not finite");
}

void CharacterMotor::setGravity(float gravity) {
    if (std::isfinite(gravity))
        gravity_ = gravity;
    else
        logWarning("physics: character gravity ignored, not finite");
}

void CharacterMotor::setSettings(const MotorSettings& settings) { settings_ = sanitisedMotorSettings(settings); }

}  // namespace sp
