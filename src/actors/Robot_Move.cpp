/*
 * Two loops share one nav agent: the travel() routine renews its destination and releases it at
 * intervals, while update() halts it once the player is near. The references both read are filled
 * in start(), so neither does anything useful before it. update() also sets the animator's walk
 * flag and the firing flag from the same distance.
 */
#include "actors/Robot_Move.h"

#include "mission/Constants.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp {

void Robot_Move::start() {
    Engine& e = engine();
    anim = object().getComponent<StateAnimator>();
    SceneObject* player = e.findWithTag("Player");
    if (player) target = &player->transform();
    agent = object().getComponent<NavMeshAgent>();
    _player = player;
    if (player) _target = &player->transform();
    if (!player) logWarning("Robot_Move on '", object().name(), "': no object tagged \"Player\"; the robot stays put");
    if (!anim) logWarning("Robot_Move on '", object().name(), "': no StateAnimator for \"CanWalk\"");
    if (!agent) logWarning("Robot_Move on '", object().name(), "': no NavMeshAgent; the robot cannot walk");
    startRoutine(travel());
}

Routine Robot_Move::travel() {
    for (;;) {
        if (NavMeshAgent* a = agent.get()) {
            if (Transform* t = _target.get()) a->setDestination(t->position());
            a->setStopped(false);
        }
        co_await wait::seconds(kTravelSeconds);
    }
}

void Robot_Move::update() {
    if (Constants::isgameover) {
        stopAllRoutines();
        return;
    }
    Transform* player = target.get();
    if (!player) return;
    const float d = glm::distance(transform().position(), player->position());
    if (d > stop_distance) {
        if (StateAnimator* a = anim.get()) a->setBool("CanWalk", true);
    } else {
        if (StateAnimator* a = anim.get()) a->setBool("CanWalk", false);
        // Repeated every frame, because travel() clears the stop at each renewal; a single call
        // would hold the robot for half a second at most.
        if (NavMeshAgent* a = agent.get()) a->setStopped(true);
    }
    // With the defaults 10 and 20, a player 15 away is both walked towards and in range; at
    // exactly 10 the robot stands.
    CanShoot = glm::distance(transform().position(), player->position()) <= shoot_distance;
}

}  // namespace sp
