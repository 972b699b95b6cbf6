// Small helpers shared by the physics tests.
#pragma once

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sp::testutil {

// Takes half extents, so vec3{0.5f} makes a unit cube. By default the box is static, solid and
// carries user data 0, and tests that compare user data must pass their own value.
inline BodyId addBox(PhysicsWorld& world, const vec3& position, const vec3& half, MotionType motion = MotionType::Static,
                     int layer = kLayerDefault, uint64_t userData = 0, bool trigger = false) {
    BodyDef def;
    def.shape = ShapeDef::box(half);
    def.position = position;
    def.motion = motion;
    def.layer = layer;
    def.userData = userData;
    def.trigger = trigger;
    return world.createBody(def);
}

/// A free-floating dynamic body: no gravity, no damping.
inline BodyId addFloating(PhysicsWorld& world, const ShapeDef& shape, const vec3& position, float mass) {
    BodyDef def;
    def.shape = shape;
    def.position = position;
    def.motion = MotionType::Dynamic;
    def.mass = mass;
    def.useGravity = false;
    def.linearDamping = 0.f;
    def.angularDamping = 0.f;
    return world.createBody(def);
}

// Searching backwards from position 0 can match only at the start of a line, so "warning: "
// further along does not count. The log has to be emptied beforehand if only certain calls are to
// be counted.
inline int countWarnings(const std::vector<std::string>& lines) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("warning: ", 0) == 0; }));
}

}  // namespace sp::testutil
