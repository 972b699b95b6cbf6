#include "platform/physics/scene/PhysicsSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}

PhysicsSystem* PhysicsSystem::of(const Engine& engine) { return engine.system<PhysicsSystem>(); }

// A key of 0 means none given yet, hence the counter starts at 1. The key survives disabling and
// enabling. The body is left for ensureBodies, so fields set after enabling but before then still
// count.
void PhysicsSystem::add(Collider* c) {
    if (!c->key_) c->key_ = nextKey_++;
    colliders_[c->key_] = c;
    pending_.emplace_back(c);
}

// An entry left in the pending list does no harm: ensureBodies passes over colliders that are gone
// or inactive.
void PhysicsSystem::remove(Collider* c) {
    destroyBody(*c);
    colliders_.erase(c->key_);
}

// Keeps the key and the registry entry but changes the BodyId, so ids must not be held across a
// rebuild. An inactive collider is left alone, as enabling it queues it anyway.
void PhysicsSystem::rebuild(Collider* c) {
    if (!c->isActiveAndEnabled()) return;
    destroyBody(*c);
    pending_.emplace_back(c);
}

// Null means the collider has been removed or the body was not made for one; callers must expect
// it.
Collider* PhysicsSystem::colliderOf(uint64_t userData) const {
    auto it = colliders_.find(userData);
    return it == colliders_.end() ? nullptr : it->second.get();
}

void PhysicsSystem::createBody(Collider& c) {
    if (c.body_.valid()) return;
    BodyDef def;
    def.shape = c.shape();
    const Transform& t = c.transform();
    def.position = t.position();
    def.rotation = t.rotation();
    def.layer = c.object().layer();
    def.tag = c.object().tag();
    def.userData = c.key_;
    def.trigger = c.isTrigger;
    def.material = c.material;
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->isActiveAndEnabled()) {
        def.motion = rb->isKinematic ? MotionType::Kinematic : MotionType::Dynamic;
        def.mass = rb->mass;
        def.linearDamping = rb->drag;
        def.angularDamping = rb->angularDrag;
        def.useGravity = rb->useGravity;
        def.freezePosition = rb->freezePosition;
        def.freezeRotation = rb->freezeRotation;
    } else if (c.isTrigger || c.object().getComponent<CharacterController>()) {
        // Triggers and the player's capsule move with their objects, and static pairs never meet.
        def.motion = MotionType::Kinematic;
    }
    c.body_ = world_.createBody(def);
    if (!c.body_.valid()) {
        engine_.reportOnce(concat("collider:", c.key_), concat("collider on '", c.object().name(),
                                                               "' has an unusable shape; it collides with nothing"));
        return;
    }
    c.syncedPos_ = def.position;
    c.syncedRot_ = def.rotation;
    c.syncedScale_ = t.lossyScale();
    c.syncedLayer_ = def.layer;
    c.syncedTrigger_ = def.trigger;
    c.motion_ = world_.motionType(c.body_);
    c.syncedRevision_.reset();
    if (Rigidbody* rb = c.attachedRigidbody()) {
        auto pending = std::move(rb->pending_);
        rb->pending_.clear();
        for (auto& f : pending) f(c.body_);
    }
}

// Clearing the id makes a second call harmless and lets createBody work on this collider again.
void PhysicsSystem::destroyBody(Collider& c) {
    if (c.body_.valid()) world_.destroyBody(c.body_);
    c.body_ = {};
}

void PhysicsSystem::ensureBodies() {
    if (pending_.empty()) return;
    // Moved to a local list, so anything queued during the loop waits for the next call instead of
    // disturbing the iteration.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& r : list)
        if (Collider* c = r.get(); c && c->isActiveAndEnabled()) createBody(*c);
}

void PhysicsSystem::syncToWorld() {
    for (auto& [key, ref] : colliders_) {
        Collider* c = ref.get();
        if (!c || !c->body_.valid()) continue;
        const Transform& t = c->transform();
        // Most colliders are the map's and never move: nothing to look up for them.
        const uint32_t revision = t.poseRevision();
        if (revision == c->syncedRevision_ && c->isTrigger == c->syncedTrigger_ && c->object().layer() == c->syncedLayer_)
            continue;
        const vec3 scale = t.lossyScale();
        if (glm::any(glm::greaterThan(glm::abs(scale - c->syncedScale_), vec3(1e-5f))) ||
            c->isTrigger != c->syncedTrigger_) {
            destroyBody(*c);
            createBody(*c);
            continue;
        }
        c->syncedRevision_ = revision;
        if (c->object().layer() != c->syncedLayer_) {
            world_.setLayer(c->body_, c->object().layer());
            c->syncedLayer_ = c->object().layer();
        }
        const MotionType motion = c->motion_;
        if (motion == MotionType::Dynamic) continue;
        const vec3 p = t.position();
        const quat r = t.rotation();
        if (p == c->syncedPos_ && r == c->syncedRot_) continue;
        if (motion == MotionType::Kinematic)
            world_.setKinematicTarget(c->body_, p, r);
        else
            world_.setTransform(c->body_, p, r);
        c->syncedPos_ = p;
        c->syncedRot_ = r;
    }
}

void PhysicsSystem::syncFromWorld() {
    for (auto& [key, ref] : colliders_) {
        Collider* c = ref.get();
        // Looked up in the world only for the few bodies it moves.
        if (!c || c->motion_ != MotionType::Dynamic || !c->body_.valid()) continue;
        if (world_.isSleeping(c->body_)) continue;
        c->transform().setPosition(world_.position(c->body_));
        c->transform().setRotation(world_.rotation(c->body_));
    }
}

void PhysicsSystem::deliverContacts() {
    // Receivers may remove things; every lookup goes through the registry again.
    auto deliverTrigger = [&](uint64_t selfKey, uint64_t otherKey) {
        Collider* self = colliderOf(selfKey);
        Collider* other = colliderOf(otherKey);
        if (!self || !other) return;
        // Receivers are gathered before the first call, because a callback may add or remove
        // components on this object while the list is walked.
        std::vector<Ref<Component>> targets;
        for (auto& comp : self->object().components())
            if (comp->steps() & kStepTriggerStay) targets.emplace_back(comp.get());
        for (auto& r : targets) {
            Component* comp = r.get();
            // Looked up again for each receiver, since the one before may have removed the other
            // collider.
            Collider* o = colliderOf(otherKey);
            if (!comp || !o || !comp->isActiveAndEnabled()) continue;
            engine_.safeCall(comp, "onTriggerStay", [&] { comp->onTriggerStay(*o); });
            // Counts calls, not contacts: two receivers on one side and one on the other add 3.
            ++delivered_;
        }
    };
    const auto stays = world_.triggerStays();
    for (const TriggerContact& t : stays) {
        // Both sides are told, each receiving the other's collider.
        deliverTrigger(t.triggerUserData, t.otherUserData);
        deliverTrigger(t.otherUserData, t.triggerUserData);
    }
    auto deliverCollision = [&](uint64_t selfKey, uint64_t otherKey, const CollisionContact& cc, float sign) {
        Collider* self = colliderOf(selfKey);
        Collider* other = colliderOf(otherKey);
        if (!self || !other) return;
        Collision col;
        col.collider = other;
        col.object = &other->object();
        col.point = cc.point;
        // The contact is stored from one side's view, so the other side gets it reversed: normal
        // (0, 1, 0) becomes (0, -1, 0). The speed has no direction and stays as it is.
        col.normal = cc.normal * sign;
        col.relativeVelocity = cc.relativeVelocity * sign;
        col.relativeSpeed = cc.relativeSpeed;
        std::vector<Ref<Component>> targets;
        for (auto& comp : self->object().components())
            if (comp->steps() & kStepCollisionEnter) targets.emplace_back(comp.get());
        for (auto& r : targets) {
            Component* comp = r.get();
            // The collision data is shared by all receivers, so the other collider is tested
            // before each call in case an earlier one destroyed it.
            if (!comp || !comp->isActiveAndEnabled() || !col.collider) continue;
            engine_.safeCall(comp, "onCollisionEnter", [&] { comp->onCollisionEnter(col); });
            ++delivered_;
        }
    };
    const auto enters = world_.collisionEnters();
    for (const CollisionContact& cc : enters) {
        deliverCollision(cc.userDataA, cc.userDataB, cc, 1.f);
        deliverCollision(cc.userDataB, cc.userDataA, cc, -1.f);
    }
}

// The order matters: bodies must exist before poses are pushed, and poses must be in before the
// step uses them. Contacts come last, so receivers see transforms from after the step.
void PhysicsSystem::fixedStep(float dt) {
    ensureBodies();
    syncToWorld();
    world_.step(dt);
    syncFromWorld();
    deliverContacts();
}

void PhysicsSystem::sceneUnloading() {
    // Bodies go with their colliders as the scene's objects are removed.
    ensureBodies();
}

std::optional<SceneHit> PhysicsSystem::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                               uint32_t layerMask, bool hitTriggers) {
    // Lets the ray hit colliders enabled since the last step. Transforms moved since then are not
    // pushed here, so existing bodies are tested where the world has them.
    ensureBodies();
    auto hit = world_.raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit) return std::nullopt;
    Collider* c = colliderOf(hit->userData);
    // A body without a registered collider, such as one created directly through world(), blocks
    // the ray but is reported as no hit.
    if (!c) return std::nullopt;
    return SceneHit{hit->point, hit->normal, hit->distance, c, &c->object()};
}

// Keeps the world's order and drops hits that have no registered collider.
std::vector<SceneHit> PhysicsSystem::raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    ensureBodies();
    std::vector<SceneHit> out;
    for (auto& h : world_.raycastAll(origin, direction, maxDistance, layerMask, hitTriggers))
        if (Collider* c = colliderOf(h.userData)) out.push_back({h.point, h.normal, h.distance, c, &c->object()});
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const vec3& centre, float radius, uint32_t layerMask,
                                                    bool hitTriggers) {
    ensureBodies();
    std::vector<Collider*> out;
    // The world returns only ids here, so the key is fetched for each body. The resulting pointers
    // are plain ones and should not be kept past the collider's life.
    for (BodyId id : world_.overlapSphere(centre, radius, layerMask, hitTriggers))
        if (Collider* c = colliderOf(world_.userData(id))) out.push_back(c);
    return out;
}

}  // namespace sp
