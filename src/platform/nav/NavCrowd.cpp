#include "platform/nav/NavCrowd.h"

#include "platform/engine/Log.h"
#include "platform/nav/Nav_internal.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <limits>
#include <unordered_set>

namespace sp {

using namespace nav_internal;

namespace {

// Steering set for a moving agent. applyParams swaps it for 0 while the agent is stopped and puts
// it back on resume.
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

struct Agent {
    uint32_t generation = 1;
    bool live = false;
    bool stopped = false;
    bool hasDestination = false;
    vec3 destination{0.f};
    float speed = 0.f;
    float stoppingDistance = 0.1f;
    vec3 snappedFor{NAN};  // the last point setDestination snapped, and where it went
    Snap snapped;
};

vec3 toVec(const float* v) { return {v[0], v[1], v[2]}; }

// True from the moment a target is requested until its path is planned or has failed.
bool pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    // Shared ownership keeps the dtNavMesh alive for the crowd, which holds only a raw pointer to
    // it.
    std::shared_ptr<MeshData> mesh;
    // Copied from the mesh at construction, so a later setQueryExtents on the NavMesh does not
    // reach this crowd.
    vec3 extents{2.f, 4.f, 2.f};
    dtCrowd* crowd = nullptr;
    float maxRadius = 1.f;
    std::vector<Agent> agents;
    size_t live = 0;
    std::unordered_set<uint64_t> warned;
    bool warnedNotReady = false;

    // The body runs before the members are destroyed, so the crowd goes before its hold on the
    // mesh is released.
    ~Impl() { dtFreeCrowd(crowd); }

    bool ready(const char* operation) {
        if (crowd) return true;
        if (!warnedNotReady) logWarning("nav: ", operation, " on a crowd whose mesh was not built");
        warnedNotReady = true;
        return false;
    }

    // The agent behind id, or null after one warning per id.
    Agent* find(AgentId id, const char* operation) {
        if (!ready(operation)) return nullptr;
        // The bounds test must come first. After agent {3, 1} is removed, slot 3 has generation 2,
        // so the old id fails here even when the slot is live again.
        if (id.index < agents.size() && agents[id.index].live && agents[id.index].generation == id.generation)
            return &agents[id.index];
        // The key includes the generation, so each stale id warns separately. The cap bounds the
        // set's memory; once it is reached, further stale ids fail silently.
        if (warned.size() < 4096 && warned.insert(id.key()).second)
            logWarning("nav: ", operation, " on a stale or invalid agent id (index ", id.index, ", generation ",
                       id.generation, ")");
        return nullptr;
    }

    // Call only after find has accepted the id: neither the crowd pointer nor the index is checked
    // here.
    dtCrowdAgent* agent(AgentId id) const { return crowd->getEditableAgent(int(id.index)); }

    // Starts from the agent's current parameters so radius, height and ranges are kept. With speed
    // 3.5, a stopped agent gets maxSpeed 0, and 3.5 again after resume.
    void applyParams(AgentId id, const Agent& a) {
        dtCrowdAgentParams p = agent(id)->params;
        p.maxSpeed = a.stopped ? 0.f : a.speed;
        p.updateFlags = a.stopped ? 0 : kSteering;
        crowd->updateAgentParameters(int(id.index), &p);
    }

    // Snaps a.destination in place and queues the move. When no polygon is near, it returns false
    // with the destination untouched; if Detour refuses the request, the snapped value has already
    // been written.
    bool request(AgentId id, Agent& a) {
        const Snap s = snapToMesh(*mesh, a.destination, extents);
        if (!s.ref) return false;
        a.destination = s.point;
        return crowd->requestMoveTarget(int(id.index), s.ref, &s.point.x);
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius) : impl_(std::make_unique<Impl>()) {
    impl_->mesh = mesh.data();
    impl_->extents = mesh.queryExtents();
    if (!impl_->mesh) {
        logWarning("nav: crowd created on a mesh that was not built");
        return;
    }
    if (maxAgents < 1 || !(maxAgentRadius > 0.f) || !std::isfinite(maxAgentRadius)) {
        logWarning("nav: crowd limits (", maxAgents, " agents, radius ", maxAgentRadius, ") replaced by 128, 1 m");
        maxAgents = 128;
        maxAgentRadius = 1.f;
    }
    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd || !impl_->crowd->init(maxAgents, maxAgentRadius, impl_->mesh->mesh)) {
        logError("nav: crowd initialisation failed");
        dtFreeCrowd(impl_->crowd);
        impl_->crowd = nullptr;
        return;
    }
    impl_->crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    // Avoidance sampling: the library's default refines its pattern five times; four still settle
    // an agent on a goal beside a wall (three leave it circling there), for a fifth less work.
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDepth = 4;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
    impl_->maxRadius = maxAgentRadius;
    impl_->agents.resize(size_t(maxAgents));
}

NavCrowd::~NavCrowd() = default;

bool NavCrowd::isReady() const { return impl_->crowd != nullptr; }

AgentId NavCrowd::addAgent(const vec3& position, float radius, float height, float speed, float acceleration) {
    if (!impl_->ready("addAgent")) return {};
    auto positive = [](float v) { return std::isfinite(v) && v > 0.f; };
    if (!positive(radius) || !positive(height) || !std::isfinite(speed) || speed < 0.f || !positive(acceleration)) {
        logWarning("nav: addAgent rejected: radius, height and acceleration must be positive, speed >= 0");
        return {};
    }
    // The crowd was initialised for agents up to this radius.
    if (radius > impl_->maxRadius) {
        logWarning("nav: addAgent: radius ", radius, " is over the crowd's ", impl_->maxRadius, ", clamped");
        radius = impl_->maxRadius;
    }
    const Snap s = snapToMesh(*impl_->mesh, position, impl_->extents);
    if (!s.ref) {
        logWarning("nav: addAgent rejected: (", position.x, ", ", position.y, ", ", position.z,
                   ") is not on or near the mesh");
        return {};
    }
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges scale with the agent: a radius of 0.4 looks 4.8 m around for neighbours and
    // walls, and optimises its path over 12 m.
    p.collisionQueryRange = radius * 12.f;
    p.pathOptimizationRange = radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = kSteering;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    // Detour returns -1 when no agent slot is free.
    const int index = impl_->crowd->addAgent(&s.point.x, &p);
    if (index < 0) {
        logWarning("nav: addAgent rejected: the crowd is full (", impl_->agents.size(), " agents)");
        return {};
    }
    // The slot may be reused, so the former agent's state is reset here. The generation stays as
    // removeAgent left it.
    Agent& a = impl_->agents[size_t(index)];
    a.live = true;
    a.stopped = false;
    a.hasDestination = false;
    a.speed = speed;
    a.stoppingDistance = 0.1f;
    ++impl_->live;
    return AgentId{uint32_t(index), a.generation};
}

void NavCrowd::removeAgent(AgentId id) {
    Agent* a = impl_->find(id, "removeAgent");
    if (!a) return;
    impl_->crowd->removeAgent(int(id.index));
    a->live = false;
    // Makes the ids already handed out stale. On wrap from 4294967295 to 0 it skips to 1, since 0
    // means invalid.
    if (++a->generation == 0) a->generation = 1;
    --impl_->live;
}

// Same test as Impl::find but without a warning, so it suits probing ids that may be stale.
bool NavCrowd::isValid(AgentId id) const {
    return impl_->crowd && id.index < impl_->agents.size() && impl_->agents[id.index].live &&
           impl_->agents[id.index].generation == id.generation;
}

size_t NavCrowd::agentCount() const { return impl_->live; }

bool NavCrowd::setDestination(AgentId id, const vec3& destination) {
    Agent* a = impl_->find(id, "setDestination");
    if (!a) return false;
    if (!finite(destination)) {
        logWarning("nav: setDestination ignored a non-finite destination");
        return false;
    }
    // The goal it already walks to (a patrol sends it again every step): planning the same path
    // anew would only throw away the corridor being walked.
    if (a->hasDestination) {
        // The same point snaps to the same place: the last snap is kept for it.
        if (!(a->snappedFor == destination)) {
            a->snappedFor = destination;
            a->snapped = snapToMesh(*impl_->mesh, destination, impl_->extents);
        }
        const Snap& s = a->snapped;
        const dtCrowdAgent* ag = impl_->agent(id);
        const bool walking = ag->targetState == DT_CROWDAGENT_TARGET_VALID || pending(ag->targetState);
        if (s.ref && s.ref == ag->targetRef && s.point == a->destination && walking && !ag->partial) return true;
    }
    const vec3 previous = a->destination;
    a->destination = destination;
    if (!impl_->request(id, *a)) {
        logWarning("nav: setDestination: (", destination.x, ", ", destination.y, ", ", destination.z,
                   ") is not on or near the mesh; the agent keeps its previous goal");
        a->destination = previous;
        return false;
    }
    a->hasDestination = true;
    return true;
}

std::optional<vec3> NavCrowd::destination(AgentId id) const {
    const Agent* a = impl_->find(id, "destination");
    if (!a || !a->hasDestination) return std::nullopt;
    return a->destination;
}

void NavCrowd::setSpeed(AgentId id, float speed) {
    Agent* a = impl_->find(id, "setSpeed");
    if (!a) return;
    if (!std::isfinite(speed) || speed < 0.f) {
        logWarning("nav: setSpeed(", speed, ") ignored, speed must be >= 0");
        return;
    }
    a->speed = speed;
    // For a stopped agent this still sends 0; the stored speed takes effect on resume.
    impl_->applyParams(id, *a);
}

float NavCrowd::speed(AgentId id) const {
    const Agent* a = impl_->find(id, "speed");
    return a ? a->speed : 0.f;
}

void NavCrowd::setStoppingDistance(AgentId id, float metres) {
    Agent* a = impl_->find(id, "setStoppingDistance");
    if (!a) return;
    if (!std::isfinite(metres) || metres < 0.f) {
        logWarning("nav: setStoppingDistance(", metres, ") ignored, must be >= 0");
        return;
    }
    a->stoppingDistance = metres;
}

void NavCrowd::stop(AgentId id) {
    Agent* a = impl_->find(id, "stop");
    if (!a || a->stopped) return;
    a->stopped = true;
    impl_->applyParams(id, *a);
    // Standing still means now, not after braking at the agent's acceleration.
    dtCrowdAgent* ag = impl_->agent(id);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
}

bool NavCrowd::stopAt(AgentId id, const vec3& position) {
    if (!impl_->find(id, "stopAt")) return false;
    stop(id);
    if (!finite(position)) return false;
    dtCrowdAgent* ag = impl_->agent(id);
    // The crowd's own query: moving the corridor's start along the surface keeps the path.
    auto* query = const_cast<dtNavMeshQuery*>(impl_->crowd->getNavMeshQuery());
    if (!ag->corridor.movePosition(&position.x, query, impl_->crowd->getFilter(ag->params.queryFilterType))) return false;
    dtVcopy(ag->npos, ag->corridor.getPos());
    return true;
}

// Velocities were zeroed by stop, so the agent accelerates from rest.
void NavCrowd::resume(AgentId id) {
    Agent* a = impl_->find(id, "resume");
    if (!a || !a->stopped) return;
    a->stopped = false;
    impl_->applyParams(id, *a);
}

bool NavCrowd::isStopped(AgentId id) const {
    const Agent* a = impl_->find(id, "isStopped");
    return a && a->stopped;
}

// A stale id gives the origin, which is also a possible position; use isValid to tell them apart.
vec3 NavCrowd::position(AgentId id) const {
    return impl_->find(id, "position") ? toVec(impl_->agent(id)->npos) : vec3{0.f};
}

vec3 NavCrowd::desiredVelocity(AgentId id) const {
    return impl_->find(id, "desiredVelocity") ? toVec(impl_->agent(id)->dvel) : vec3{0.f};
}

vec3 NavCrowd::velocity(AgentId id) const {
    return impl_->find(id, "velocity") ? toVec(impl_->agent(id)->vel) : vec3{0.f};
}

float NavCrowd::remainingDistance(AgentId id) const {
    const Agent* a = impl_->find(id, "remainingDistance");
    if (!a || !a->hasDestination) return 0.f;
    const dtCrowdAgent* ag = impl_->agent(id);
    if (pending(ag->targetState)) return glm::length(a->destination - toVec(ag->npos));
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    // Measures to the corridor's own target, not the stored destination, so a partial path counts
    // to its reachable end.
    const std::vector<vec3> corners = straightPath(*impl_->mesh, toVec(ag->npos), toVec(ag->corridor.getTarget()),
                                                   ag->corridor.getPath(), ag->corridor.getPathCount());
    float total = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

bool NavCrowd::hasPath(AgentId id) const {
    const Agent* a = impl_->find(id, "hasPath");
    return a && a->hasDestination && impl_->agent(id)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::isPathPartial(AgentId id) const {
    const Agent* a = impl_->find(id, "isPathPartial");
    return a && a->hasDestination && impl_->agent(id)->partial;
}

bool NavCrowd::hasArrived(AgentId id) const {
    const Agent* a = impl_->find(id, "hasArrived");
    // hasPath must be tested first: without a destination remainingDistance is 0, which would pass
    // as arrived.
    return a && hasPath(id) && remainingDistance(id) <= a->stoppingDistance;
}

bool NavCrowd::warp(AgentId id, const vec3& position) {
    Agent* a = impl_->find(id, "warp");
    if (!a) return false;
    const Snap s = snapToMesh(*impl_->mesh, position, impl_->extents);
    if (!s.ref) {
        logWarning("nav: warp: (", position.x, ", ", position.y, ", ", position.z, ") is not on or near the mesh");
        return false;
    }
    dtCrowdAgent* ag = impl_->agent(id);
    // The corridor, boundary, corners and neighbours all describe the old place, so they are
    // cleared before the next update can steer by them.
    ag->corridor.reset(s.ref, &s.point.x);
    ag->boundary.reset();
    ag->topologyOptTime = 0.f;
    ag->ncorners = 0;
    ag->nneis = 0;
    // Detour steers only agents in the walking state.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag->npos, &s.point.x);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    dtVset(ag->disp, 0.f, 0.f, 0.f);
    // The reset corridor no longer leads to the goal, so a set destination is requested again from
    // the new place. The stop flag is kept.
    if (a->hasDestination) {
        impl_->request(id, *a);
    } else {
        impl_->crowd->resetMoveTarget(int(id.index));
    }
    return true;
}

void NavCrowd::update(float dt) {
    if (!impl_->ready("update")) return;
    // Rejects NaN and infinity as well as 0, so a paused frame should skip the call to avoid the
    // warning.
    if (!(dt > 0.f) || !std::isfinite(dt)) {
        logWarning("nav: crowd update(", dt, ") ignored, dt must be positive");
        return;
    }
    impl_->crowd->update(dt, nullptr);
}

}  // namespace sp
