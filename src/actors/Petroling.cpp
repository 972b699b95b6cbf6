/*
 * Walks a figure round a list of points. awake picks the first point and starts the patrol
 * routine, which runs patrolStep and then waits kStepSeconds, without end. Each step steers the
 * agent, picks the clip and, once the figure is close enough, moves currentPoint and currWaypoint
 * on together.
 */
#include "actors/Petroling.h"

#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp {

void Petroling::awake() {
    navagent = object().getComponent<NavMeshAgent>();
    animation = object().getComponent<Animation>();
    if (!navagent) logWarning("Petroling on '", object().name(), "': no NavMeshAgent; the figure will not walk");
    if (!animation) logWarning("Petroling on '", object().name(), "': no Animation; no walk or idle clip plays");
    if (petrolpoints.empty()) {
        if (Animation* a = animation.get()) a->crossFade("idle");
        return;
    }
    currWaypoint = petrolpoints[static_cast<size_t>(currentPoint)];
    startRoutine(patrol());
}

Routine Petroling::patrol() {
    for (;;) {
        patrolStep();
        co_await wait::seconds(kStepSeconds);
    }
}

void Petroling::patrolStep() {
    Transform* point = currWaypoint.get();
    if (!point) return;  // an empty entry holds the walk on its last destination
    const vec3 goal = point->position();
    if (NavMeshAgent* agent = navagent.get()) {
        // Destination and speed are sent again on each step, so a point that moves or a changed
        // moveSpeed takes effect at the next one.
        agent->setDestination(goal);
        agent->speed = moveSpeed;
        // In a frame of 0.02 s the factor is 0.04, so the step covers 4 percent of the turn still
        // left.
        const float t = 2.f * engine().time().deltaTime;
        transform().setRotation(glm::slerp(transform().rotation(), lookRotation(agent->desiredVelocity()), t));
    }
    if (Animation* a = animation.get()) a->crossFade(moveSpeed > 0.f ? "walk" : "idle");

    pickDistanceThresHold = glm::distance(transform().position(), goal);
    if (pickNextDestdist > pickDistanceThresHold) {
        const int last = static_cast<int>(petrolpoints.size()) - 1;
        // Three points give 0, 1, 2, 0; a single point stays at 0.
        currentPoint = currentPoint >= last ? 0 : currentPoint + 1;
        currWaypoint = petrolpoints[static_cast<size_t>(currentPoint)];
    }
}

}  // namespace sp
