// What the breakable props share when they go: their remains in their place, marked for the drive
// protocol, and the push on the bodies around them.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace sp {

class Engine;
class SceneObject;

namespace prop_break {

/// Upward lift of the push, the same as a blast's.
inline constexpr float kUpwards = 3.f;

/// The remains at that pose, named "<prop name>(Broken)" and marked with the prop's kind; nullptr
/// (and one log line per prop) when the prop has no template for them.
SceneObject* placeRemains(SceneObject& prop, const Template& remains, const std::string& kind);

/// An explosion push of strength power on every rigid body with a collider in the sphere, once per
/// body however many of its colliders are inside.
void pushAround(Engine& engine, const vec3& centre, float radius, float power);

}  // namespace prop_break
}  // namespace sp
