// An ordered walk for patrolling enemies: waypoints as transforms, walked in a loop or back and forth.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class Transform;

class KitPatrolRoute : public Component {
public:
    enum class Mode { Loop, PingPong };

    /// In walking order. Left empty, the route's own children are its waypoints.
    std::vector<Ref<Transform>> waypoints;
    Mode mode = Mode::Loop;
    /// Seconds of game time a walker waits at each waypoint.
    float waitTime = 1.f;

    /// The waypoints that still exist, in order.
    std::vector<Transform*> points() const;
    int count() const { return static_cast<int>(points().size()); }
    /// World position of waypoint i (wrapped into range); the route's own position when it has none.
    vec3 point(int i) const;
    /// The index after current, walking in direction (+1 or -1). Ping-pong turns direction around at
    /// the ends; a route of one point stays on it.
    int next(int current, int& direction) const;
    /// The waypoint nearest to position, for joining the route part way.
    int nearest(const vec3& position) const;
};

}  // namespace sp
