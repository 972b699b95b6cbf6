// An enemy's mind: stands or patrols, notices the player by sight and by gunfire, chases over the
// nav mesh, stops to shoot in range, searches where the player was last seen, and gives up.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitEnemyAttack;
class KitEnemyHealth;
class KitPlayer;
class KitPatrolRoute;
class NavMeshAgent;
class Animation;
class SceneObject;

class KitEnemyAI : public Component {
public:
    enum class State { Idle, Patrol, Chase, Attack, Search, Dead };

    /// Metres the enemy sees the player within.
    float sightRange = 28.f;
    /// Degrees of the view cone around the enemy's forward (while not yet alerted).
    float viewAngle = 110.f;
    /// Metres above the feet the enemy looks from.
    float eyeHeight = 1.7f;
    /// Closer than this (metres) the player is felt even outside the view cone.
    float closeSense = 2.f;
    /// Metres within which it stops to shoot.
    float attackRange = 18.f;
    /// Metres per second on patrol and while chasing.
    float walkSpeed = 1.8f;
    float runSpeed = 3.8f;
    /// Degrees per second it turns to face the player while shooting.
    float turnSpeed = 270.f;
    /// Seconds of game time from noticing the player to the first shot.
    float reactionTime = 0.6f;
    /// Seconds without sight or sound after which it stops chasing and searches.
    float memoryTime = 6.f;
    /// Seconds it looks around at the last known spot before going back.
    float searchTime = 5.f;
    /// Scales the radius within which gunfire is heard.
    float hearing = 1.f;

    /// Walk this route (the spawner hands it over right after creating the enemy); nullptr leaves it.
    void SetWaypoints(KitPatrolRoute* route);
    KitPatrolRoute* route() const { return route_.get(); }

    State state() const { return state_; }
    static const char* stateName(State s);
    /// Whether the player was in sight on the last frame.
    bool seesPlayer() const { return sees_; }
    /// Where it believes the player is (or was).
    vec3 lastKnownPosition() const { return lastKnown_; }
    int waypointIndex() const { return waypoint_; }

    void start() override;
    void update() override;

private:
    struct Senses {
        bool sees = false;
        bool alerted = false;  // heard, hurt or seen
        float distance = 0.f;
        vec3 aim{0.f};
    };
    Senses sense(SceneObject* player);
    void setState(State s);
    void idle();
    void patrol();
    void chase(const Senses& s);
    void attack(const Senses& s, SceneObject& player);
    void search();
    void die();
    void goTo(const vec3& p, float speed);
    void halt();
    bool near(const vec3& p, float within) const;
    void face(const vec3& p);
    void animate();

    State state_ = State::Idle;
    Ref<KitPatrolRoute> route_;
    bool routeChanged_ = false;
    Ref<NavMeshAgent> agent_;
    Ref<KitEnemyHealth> health_;
    Ref<KitEnemyAttack> attack_;
    Ref<Animation> anim_;
    Ref<SceneObject> player_;
    Ref<KitPlayer> playerKit_;  // the player's KitPlayer, looked up again when the player changes
    const SceneObject* playerKitOf_ = nullptr;
    std::string clip_;

    vec3 home_{0.f};
    vec3 lastKnown_{0.f};
    vec3 goal_{0.f};
    bool hasGoal_ = false;
    double goalSetAt_ = -1.0;
    bool sees_ = false;
    double lastSeen_ = -1e9;
    double lastAlert_ = -1e9;
    double handledHit_ = -1.0;
    double stateSince_ = 0.0;
    double nextShot_ = 0.0;
    double waitUntil_ = -1.0;
    int waypoint_ = 0;
    int direction_ = 1;
    quat searchHeading_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace sp
