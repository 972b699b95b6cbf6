// A figure that walks a fixed loop of points over the nav mesh for as long as it exists.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class Animation;
class NavMeshAgent;
class Transform;

class Petroling : public Component {
public:
    /// The loop, visited in order and started again after the last point.
    std::vector<Ref<Transform>> petrolpoints;

private:
    Ref<Transform> currWaypoint;

public:
    /// Metres per second given to the agent; above 0 plays "walk", otherwise "idle".
    float moveSpeed = 0.f;
    /// Metres: closer than this to the current point, the next point is taken.
    float pickNextDestdist = 2.5f;

private:
    float pickDistanceThresHold = 0.f;
    int currentPoint = 0;
    Ref<NavMeshAgent> navagent;
    Ref<Animation> animation;

public:
    /// Creation step: takes the agent and the clips and starts the patrol (idle for good without points).
    void awake() override;

    /// Index of the point headed for, and the last distance measured to it (metres).
    int currentIndex() const { return currentPoint; }
    float lastDistance() const { return pickDistanceThresHold; }
    /// Seconds of game time between two patrol steps.
    static constexpr float kStepSeconds = 0.18f;

private:
    Routine patrol();
    void patrolStep();
};

}  // namespace sp
