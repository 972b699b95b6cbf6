// The boss robot's legs: walks towards the player over the nav mesh, stands once close enough and
// tells the gun whether the player is in range.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class NavMeshAgent;
class SceneObject;
class StateAnimator;
class Transform;

class Robot_Move : public Component {
private:
    Ref<StateAnimator> anim;
    Ref<Transform> target;
    Ref<NavMeshAgent> agent;

public:
    /// The player object (tagged "Player"); the gun reads its KitPlayer.
    Ref<SceneObject> _player;

private:
    Ref<Transform> _target;

public:
    /// True while the player is within shoot_distance; updated every frame until game over.
    bool CanShoot = false;
    /// Metres to the player at or below which the robot stands.
    float stop_distance = 10.f;
    /// Metres to the player at or below which the robot may shoot.
    float shoot_distance = 20.f;

    /// Seconds of game time between two renewals of the walk destination.
    static constexpr float kTravelSeconds = 0.5f;

    /// First frame: the animator, the player and the agent; starts the travel routine.
    void start() override;
    /// Every frame: walk or stand, and whether the player is in range.
    void update() override;

private:
    Routine travel();
};

}  // namespace sp
