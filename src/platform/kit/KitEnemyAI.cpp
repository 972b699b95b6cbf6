#include "platform/kit/KitEnemyAI.h"

#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitEnemySenses.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTypes.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp {
namespace {
constexpr float kArrive = 0.7f;        // metres from a goal that count as there
constexpr double kRepath = 0.4;        // seconds between new paths to a moving goal
constexpr float kFacing = 15.f;        // degrees off the player within which it fires
constexpr float kLeaveAttack = 1.15f;  // of attackRange: beyond it the enemy closes in again

// Drops height, so slopes and steps do not count in headings and arrival distances.
vec3 flat(vec3 v) {
    v.y = 0.f;
    return v;
}
}  // namespace

const char* KitEnemyAI::stateName(State s) {
    switch (s) {
        case State::Idle: return "idle";
        case State::Patrol: return "patrol";
        case State::Chase: return "chase";
        case State::Attack: return "attack";
        case State::Search: return "search";
        case State::Dead: return "dead";
    }
    return "?";
}

// Only notes the change; update() applies it, since choosing the nearest waypoint needs the
// enemy's current position.
void KitEnemyAI::SetWaypoints(KitPatrolRoute* route) {
    route_ = route;
    routeChanged_ = true;
}

void KitEnemyAI::start() {
    home_ = transform().position();
    lastKnown_ = home_;
    agent_ = object().getComponent<NavMeshAgent>();
    health_ = object().getComponent<KitEnemyHealth>();
    attack_ = object().getComponent<KitEnemyAttack>();
    anim_ = object().getComponent<Animation>();
    if (!agent_) logWarning("enemy '", object().name(), "' has no NavMeshAgent; it cannot move");
}

void KitEnemyAI::setState(State s) {
    // update() asks for the same state frame after frame; without this exit the timers and the
    // goal would be reset each time.
    if (s == state_) return;
    state_ = s;
    stateSince_ = engine().time().time;
    hasGoal_ = false;
    waitUntil_ = -1.0;
    // The reaction delay runs from this frame's sighting. The max keeps a longer wait left from
    // the last shot, so leaving and re-entering Attack cannot shorten it.
    if (s == State::Attack) nextShot_ = std::max(nextShot_, lastSeen_ + reactionTime);
    if (s == State::Search) searchHeading_ = transform().rotation();
    if (agent_ && s != State::Dead) agent_->setStopped(s == State::Attack || s == State::Search);
}

void KitEnemyAI::update() {
    if (state_ == State::Dead) return;
    if (health_ && health_->dead()) {
        die();
        return;
    }
    if (!player_) player_ = kitFindPlayer(engine());
    SceneObject* player = player_.get();
    const Senses s = sense(player);
    sees_ = s.sees;

    if (routeChanged_) {
        routeChanged_ = false;
        if (route_ && route_->count() > 0) {
            waypoint_ = route_->nearest(transform().position());
            direction_ = 1;
            if (state_ == State::Idle || state_ == State::Patrol) {
                setState(State::Idle);
                setState(State::Patrol);
            }
        } else if (state_ == State::Patrol) {
            setState(State::Idle);
        }
    }

    if (s.sees && player) {
        if (s.distance <= attackRange)
            setState(State::Attack);
        else if (state_ != State::Attack || s.distance > attackRange * kLeaveAttack)
            setState(State::Chase);
    } else if (s.alerted && state_ != State::Attack) {
        setState(State::Chase);
    }

    switch (state_) {
        case State::Idle: idle(); break;
        case State::Patrol: patrol(); break;
        case State::Chase: chase(s); break;
        case State::Attack:
            if (player)
                attack(s, *player);
            else
                setState(State::Search);
            break;
        case State::Search: search(); break;
        case State::Dead: break;
    }
    animate();
}

KitEnemyAI::Senses KitEnemyAI::sense(SceneObject* player) {
    Senses s;
    const double now = engine().time().time;
    const vec3 pos = transform().position();
    if (!player)
        playerKit_ = nullptr;
    else if (!playerKit_ || playerKitOf_ != player) {
        playerKit_ = kitPlayerOf(*player);
        playerKitOf_ = player;
    }
    const KitPlayer* kp = playerKit_.get();
    if (!player || !kp || kp->dead) return s;

    const vec3 eye = pos + kUp * eyeHeight;
    s.aim = kitPlayerHead(engine(), *player);
    s.distance = glm::length(s.aim - eye);
    if (s.distance <= sightRange) {
        const bool alerted = state_ == State::Chase || state_ == State::Attack || state_ == State::Search;
        const float off = angleBetween(flat(transform().forward()), flat(s.aim - eye));
        const bool inCone = alerted || s.distance <= closeSense || off <= viewAngle * 0.5f;
        if (inCone && kitClearLine(engine(), eye, s.aim, *player)) {
            s.sees = s.alerted = true;
            lastSeen_ = lastAlert_ = now;
            lastKnown_ = player->transform().position();
        }
    }
    // Gunfire and wounds tell roughly where the player is; sight, when there is any, tells better.
    for (const KitNoise& n : KitNoiseBoard::recent(engine())) {
        if (!n.fromPlayer || glm::length(n.position - pos) > n.radius * hearing) continue;
        s.alerted = true;
        lastAlert_ = now;
        if (!s.sees) lastKnown_ = n.position;
    }
    if (health_ && health_->lastHitTime > handledHit_) {
        handledHit_ = health_->lastHitTime;
        s.alerted = true;
        lastAlert_ = now;
        if (!s.sees)
            lastKnown_ = health_->lastShooter ? health_->lastShooter->position() : player->transform().position();
    }
    return s;
}

void KitEnemyAI::idle() {
    if (route_ && route_->count() > 0) {
        setState(State::Patrol);
        return;
    }
    // Without a route the enemy stands at its starting place, and walks back when more than 1.05
    // metres away.
    if (near(home_, kArrive * 1.5f))
        halt();
    else
        goTo(home_, walkSpeed);
}

void KitEnemyAI::patrol() {
    KitPatrolRoute* route = route_.get();
    if (!route || route->count() == 0) {
        setState(State::Idle);
        return;
    }
    const double now = engine().time().time;
    // A negative waitUntil_ means no wait is running. The next waypoint is taken only when the
    // wait ends, so the enemy stands at the current one until then.
    if (waitUntil_ >= 0.0) {
        if (now < waitUntil_) return;
        waitUntil_ = -1.0;
        waypoint_ = route->next(waypoint_, direction_);
        hasGoal_ = false;
    }
    const vec3 target = route->point(waypoint_);
    goTo(target, walkSpeed);
    if (near(target, kArrive)) {
        halt();
        waitUntil_ = now + route->waitTime;
    }
}

void KitEnemyAI::chase(const Senses& s) {
    const double now = engine().time().time;
    goTo(lastKnown_, runSpeed);
    if (s.sees) return;
    // Gives up when memoryTime passes without a fresh alert, or on reaching the last known place
    // without seeing the player.
    if (now - lastAlert_ > memoryTime || near(lastKnown_, kArrive * 1.5f)) setState(State::Search);
}

void KitEnemyAI::attack(const Senses& s, SceneObject& player) {
    const double now = engine().time().time;
    if (!s.sees) {
        // Lost sight: close in on where the player was.
        setState(State::Chase);
        return;
    }
    halt();
    face(s.aim);
    const vec3 eye = transform().position() + kUp * eyeHeight;
    // Measured after this frame's turn, so a shot can leave as soon as the turn brings the player
    // within 15 degrees.
    const float off = angleBetween(flat(transform().forward()), flat(s.aim - eye));
    KitEnemyAttack* gun = attack_.get();
    if (!gun || !gun->isActiveAndEnabled() || off > kFacing || now < nextShot_) return;
    gun->Fire(player, s.aim);
    // A fireInterval of 1 gives waits of 0.8 to 1.2 seconds.
    nextShot_ = now + gun->fireInterval * engine().random().range(0.8f, 1.2f);
}

void KitEnemyAI::search() {
    const double now = engine().time().time;
    const float t = static_cast<float>(now - stateSince_);
    // Sweeps its gaze left and right around the way it came.
    transform().setRotation(searchHeading_ * glm::angleAxis(std::sin(t * 1.3f) * 70.f * kDeg2Rad, kUp));
    if (t >= searchTime) setState(route_ && route_->count() > 0 ? State::Patrol : State::Idle);
}

void KitEnemyAI::die() {
    state_ = State::Dead;
    sees_ = false;
    if (NavMeshAgent* a = agent_.get()) {
        a->setStopped(true);
        a->setEnabled(false);
    }
    if (KitEnemyAttack* g = attack_.get()) g->setEnabled(false);
}

void KitEnemyAI::goTo(const vec3& p, float speed) {
    NavMeshAgent* a = agent_.get();
    if (!a) return;
    const double now = engine().time().time;
    a->speed = speed;
    if (a->isStopped()) a->setStopped(false);
    // Compared with the goal last sent, so small moves add up: 0.3 metres is ignored, and another
    // 0.3 the same way makes 0.6 and sends a new path at once. An unmoved goal is sent again only
    // after 0.4 seconds, and only if the agent has no path.
    const bool moved = !hasGoal_ || glm::length(p - goal_) > 0.5f;
    if (!moved && now - goalSetAt_ < kRepath) return;
    if (!moved && a->hasPath()) return;
    a->setDestination(p);
    goal_ = p;
    hasGoal_ = true;
    goalSetAt_ = now;
}

// Forgetting the goal makes the next goTo() request a path even to the same point.
void KitEnemyAI::halt() {
    if (NavMeshAgent* a = agent_.get(); a && !a->isStopped()) a->setStopped(true);
    hasGoal_ = false;
}

bool KitEnemyAI::near(const vec3& p, float within) const {
    return glm::length(flat(p - transform().position())) <= within;
}

void KitEnemyAI::face(const vec3& p) {
    const vec3 d = flat(p - transform().position());
    // A point straight above or below gives no heading, and normalizing a zero vector would yield
    // an invalid rotation.
    if (glm::length(d) < 1e-3f) return;
    const quat want = lookRotation(glm::normalize(d));
    transform().setRotation(rotateTowards(transform().rotation(), want, turnSpeed * engine().time().deltaTime));
}

void KitEnemyAI::animate() {
    Animation* a = anim_.get();
    if (!a) return;
    std::string want = "idle";
    if (state_ == State::Attack) {
        want = "shoot";
    } else if (agent_ && glm::length(flat(agent_->velocity())) > 0.3f) {
        // Picked by actual speed, so an enemy that is blocked or waiting stands in "idle" even
        // while its state is Chase or Patrol.
        want = state_ == State::Chase ? "run" : "walk";
    }
    // clip_ holds the last clip asked for, so a fade starts once per change and not in every
    // frame.
    if (want == clip_) return;
    clip_ = want;
    a->crossFade(want, 0.2f);
}

}  // namespace sp
