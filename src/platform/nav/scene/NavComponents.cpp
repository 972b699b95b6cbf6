#include "platform/nav/scene/NavComponents.h"

#include <algorithm>

#include "platform/engine/CacheFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsComponents.h"

namespace sp {

// ---------------------------------------------------------------- agent

NavCrowd* NavMeshAgent::crowd() const {
    NavSystem* s = NavSystem::of(engine());
    return s ? s->crowd() : nullptr;
}

void NavMeshAgent::onEnable() {
    if (NavSystem* s = NavSystem::of(engine())) s->add(this);
}

void NavMeshAgent::onDisable() {
    if (NavSystem* s = NavSystem::of(engine())) s->remove(this);
    if (NavCrowd* c = crowd(); c && agent_.valid()) c->removeAgent(agent_);
    // wanted_ and stopped_ are left alone, so an agent enabled again gets a new handle and takes
    // up its old target and stopped state.
    agent_ = {};
}

bool NavMeshAgent::ensureAgent() {
    if (agent_.valid()) return true;
    NavCrowd* c = crowd();
    if (!c || !c->isReady()) return false;
    agent_ = c->addAgent(transform().position(), radius, height, speed, acceleration);
    if (!agent_.valid()) return false;
    appliedSpeed_ = appliedStopping_ = -1.f;
    applySettings();
    if (wanted_) c->setDestination(agent_, *wanted_);
    if (stopped_) c->stop(agent_);
    settle();
    return true;
}

void NavMeshAgent::settle() {
    if (NavCrowd* c = crowd(); c && agent_.valid()) written_ = stepFrom_ = c->position(agent_);
}

void NavMeshAgent::applySettings() {
    NavCrowd* c = crowd();
    if (!c || !agent_.valid()) return;
    if (speed != appliedSpeed_) c->setSpeed(agent_, speed);
    if (stoppingDistance != appliedStopping_) c->setStoppingDistance(agent_, stoppingDistance);
    appliedSpeed_ = speed;
    appliedStopping_ = stoppingDistance;
}

// False has two meanings. With no agent yet, the target is stored and ensureAgent() submits it
// later; when the crowd refuses the point, the previous wanted_ stays.
bool NavMeshAgent::setDestination(const vec3& target) {
    if (!ensureAgent()) {
        wanted_ = target;  // taken up once the scene has a nav mesh
        return false;
    }
    applySettings();
    const bool ok = crowd()->setDestination(agent_, target);
    if (ok) wanted_ = target;
    return ok;
}

std::optional<vec3> NavMeshAgent::destination() const {
    NavCrowd* c = crowd();
    if (c && agent_.valid()) return c->destination(agent_);
    return wanted_;
}

void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    NavCrowd* c = crowd();
    if (!c || !agent_.valid()) return;
    if (!stopped) {
        c->resume(agent_);
        return;
    }
    // It stands where it is seen, not where the crowd's last step (up to a step ahead) put it.
    if (updatePosition)
        c->stopAt(agent_, transform().position());
    else
        c->stop(agent_);
    settle();
    if (updatePosition) transform().setPosition(written_);
}

bool NavMeshAgent::isStopped() const { return stopped_; }

// Zero also stands for "no agent", so it does not prove arrival; hasArrived() tells the two apart.
float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    return c && agent_.valid() ? c->remainingDistance(agent_) : 0.f;
}

vec3 NavMeshAgent::desiredVelocity() const {
    NavCrowd* c = crowd();
    return c && agent_.valid() ? c->desiredVelocity(agent_) : vec3(0.f);
}

vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c && agent_.valid() ? c->velocity(agent_) : vec3(0.f);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && agent_.valid() && c->hasPath(agent_);
}

// With stoppingDistance 0 the distance test accepts 0.1 m, with 0.5 it accepts 0.5 m. The
// destination check keeps an agent without a target from passing that test.
bool NavMeshAgent::hasArrived() const {
    NavCrowd* c = crowd();
    if (!c || !agent_.valid()) return false;
    // The crowd parks agents a hair short of the goal; within a tenth of a metre is there.
    return c->hasArrived(agent_) ||
           (c->destination(agent_) && c->remainingDistance(agent_) <= std::max(stoppingDistance, 0.1f));
}

bool NavMeshAgent::isOnNavMesh() const { return agent_.valid(); }

bool NavMeshAgent::warp(const vec3& p) {
    transform().setPosition(p);
    if (!ensureAgent()) return false;
    const bool ok = crowd()->warp(agent_, p);
    settle();
    if (ok && updatePosition) transform().setPosition(written_);
    return ok;
}

void NavMeshAgent::prepare() {
    if (!ensureAgent()) return;
    NavCrowd* c = crowd();
    // Someone moved the object (a spawn point, a teleport): the agent goes with it.
    if (updatePosition && glm::length(transform().position() - written_) > 0.05f) {
        c->warp(agent_, transform().position());
        if (wanted_) c->setDestination(agent_, *wanted_);
        settle();
    }
    applySettings();
}

void NavMeshAgent::follow(float dt, float blend) {
    if (!agent_.valid()) return;
    NavCrowd* c = crowd();
    const vec3 p = glm::mix(stepFrom_, c->position(agent_), blend);
    if (updatePosition) transform().setPosition(p);
    written_ = p;
    if (updateRotation) {
        vec3 v = c->velocity(agent_);
        v.y = 0.f;
        if (glm::length(v) > 0.1f) {
            // The crowd's velocity holds between its steps: so does the way it faces.
            if (v != facingFor_) {
                facingFor_ = v;
                facing_ = lookRotation(v);
            }
            transform().setRotation(rotateTowards(transform().rotation(), facing_, angularSpeed * dt));
        }
    }
}

// ---------------------------------------------------------------- system

// A map's static geometry rarely changes between loads: its mesh comes back from the cache folder.
NavSystem::NavSystem(Engine& engine) : engine_(engine) {
    mesh_.setCacheFolder(userCacheFolder());
    mesh_.setShippedFolder(shippedCacheFolder());
}
NavSystem::~NavSystem() = default;

NavSystem* NavSystem::of(const Engine& engine) { return engine.system<NavSystem>(); }

void NavSystem::add(NavMeshAgent* a) {
    // A second add of the same agent is ignored, so it is not followed twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

void NavSystem::remove(NavMeshAgent* a) { std::erase(agents_, a); }

namespace {
void appendBox(std::vector<vec3>& v, std::vector<uint32_t>& idx, const mat4& m, const vec3& c, const vec3& h) {
    // Indices count from this box's first vertex: after two boxes base is 16.
    const uint32_t base = static_cast<uint32_t>(v.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 (binary 101) is (+h.x,
        // -h.y, +h.z). The face table relies on this numbering.
        const vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        v.push_back(vec3(m * vec4(c + corner, 1.f)));
    }
    // Counter-clockwise seen from outside.
    const uint32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (auto& f : faces)
        for (uint32_t k : f) idx.push_back(base + k);
}
}  // namespace

bool NavSystem::rebuild() {
    std::vector<vec3> verts;
    std::vector<uint32_t> idx;
    for (Collider* c : engine_.findObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || (excludedLayers & (1u << (c->object().layer() & 31)))) continue;
        if (c->attachedRigidbody()) continue;
        const mat4 m = glm::translate(mat4(1.f), c->transform().position()) * glm::mat4_cast(c->transform().rotation());
        const vec3 s = glm::abs(c->transform().lossyScale());
        if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            appendBox(verts, idx, m, b->center * s, b->size * 0.5f * s);
        } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
            const uint32_t base = static_cast<uint32_t>(verts.size());
            const mat4 full = c->transform().localToWorld();
            for (const vec3& p : mc->vertices) verts.push_back(vec3(full * vec4(p, 1.f)));
            for (uint32_t i : mc->indices) idx.push_back(base + i);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            const float r = cap->radius * std::max(s.x, s.z);
            appendBox(verts, idx, m, cap->center * s, vec3(r, cap->height * s.y * 0.5f, r));
        } else if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
            const float r = sph->radius * std::max({s.x, s.y, s.z});
            appendBox(verts, idx, m, sph->center * s, vec3(r));
        }
    }
    for (NavMeshAgent* a : agents_)
        if (crowd_ && a->agent_.valid()) {
            crowd_->removeAgent(a->agent_);
            a->agent_ = {};
        }
    crowd_.reset();
    if (idx.empty()) return false;  // a screen without walkable geometry
    if (!mesh_.build(verts, idx, settings)) {
        logError("nav mesh build failed for scene ", engine_.activeSceneIndex());
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(mesh_);
    crowdTime_ = kCrowdStep;
    logInfo("nav mesh: ", mesh_.stats().polygons, " polygons in ", mesh_.stats().milliseconds, " ms",
            mesh_.stats().fromCache ? " (cached)" : "");
    return true;
}

void NavSystem::sceneLoaded(int) { rebuild(); }

void NavSystem::sceneUnloading() {
    crowd_.reset();
    crowdTime_ = kCrowdStep;
    for (NavMeshAgent* a : agents_) a->agent_ = {};
}

void NavSystem::lateFrame(float dt) {
    if (!crowd_ || dt <= 0.f) return;
    // prepare() may add or drop agents: the walk goes over a copy.
    frameAgents_.assign(agents_.begin(), agents_.end());
    std::vector<NavMeshAgent*>& live = liveAgents_;
    live.clear();
    for (NavMeshAgent* a : frameAgents_)
        if (a->alive() && a->isActiveAndEnabled()) {
            a->prepare();
            if (a->agent_.valid()) live.push_back(a);
        }
    // Steering is most of a mission frame's cost and needs no more than 30 steps a second; a fixed
    // step also makes the agents' paths the same at any frame rate.
    crowdTime_ += dt;
    int steps = 0;
    while (crowdTime_ >= kCrowdStep * 0.999f && steps < 8) {
        for (NavMeshAgent* a : live) a->stepFrom_ = crowd_->position(a->agent_);
        crowd_->update(kCrowdStep);
        crowdTime_ -= kCrowdStep;
        ++steps;
    }
    if (steps == 8) crowdTime_ = std::min(crowdTime_, kCrowdStep);  // a long stall is not caught up
    const float blend = std::clamp(crowdTime_ / kCrowdStep, 0.f, 1.f);
    for (NavMeshAgent* a : live)
        if (a->alive() && a->agent_.valid()) a->follow(dt, blend);
}

}  // namespace sp
