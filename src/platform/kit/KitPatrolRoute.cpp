/*
 * Turns a patrol route into waypoint positions and indices for a walker, which keeps its own index
 * and direction between calls. The point list is rebuilt on each call, so an index can shift or
 * run past the end when a waypoint disappears.
 */
#include "platform/kit/KitPatrolRoute.h"

#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace sp {

std::vector<Transform*> KitPatrolRoute::points() const {
    std::vector<Transform*> out;
    if (waypoints.empty()) {
        for (Transform* t : transform().children()) out.push_back(t);
        return out;
    }
    for (const Ref<Transform>& w : waypoints)
        if (Transform* t = w.get()) out.push_back(t);
    return out;
}

vec3 KitPatrolRoute::point(int i) const {
    const auto pts = points();
    if (pts.empty()) return transform().position();
    const int n = static_cast<int>(pts.size());
    // % keeps the sign in C++, hence the added n: with 4 points, i = -1 gives -1, then 3.
    return pts[static_cast<size_t>(((i % n) + n) % n)]->position();
}

int KitPatrolRoute::next(int current, int& direction) const {
    const int n = count();
    if (n <= 1) return 0;
    if (direction != 1 && direction != -1) direction = 1;
    if (mode == Mode::Loop) return (((current + direction) % n) + n) % n;
    int to = current + direction;
    // With 4 points, current 3 and direction 1 give 4, so direction becomes -1 and the walker
    // heads for 2.
    if (to < 0 || to >= n) {
        direction = -direction;
        to = current + direction;
    }
    // Catches an index left over from a longer route: 9 of 4 points turns back to 8, then clamps
    // to 3.
    return std::clamp(to, 0, n - 1);
}

int KitPatrolRoute::nearest(const vec3& position) const {
    const auto pts = points();
    int best = 0;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pts.size(); ++i) {
        const float d = glm::length(pts[i]->position() - position);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace sp
