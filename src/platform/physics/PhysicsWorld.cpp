/*
 * Runs the Bullet world behind PhysicsWorld: it decides which bodies may pair up, steps the
 * simulation and applies body settings. Bullet objects lead back to bodies through their user
 * index, which is a position in slots. A step prepares the bodies, runs Bullet once and then
 * collects contacts. Bullet consults the pair filter when a pair forms, so a change to the layer
 * table has to take the affected bodies out and insert them again.
 */
#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/engine/Log.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace sp {

using namespace physics_internal;

namespace {

// Averaging is what level designers expect from two materials; Bullet multiplies.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4, where a product would give 0.12.
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // A fully bouncy body on a surface with no bounce gets 0.5; a product would give 0.
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

// Also keeps the 1u << layer shifts defined, since shifting a 32-bit value by 32 or more is not.
bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Compares exactly, without tolerance, so even the smallest movement makes nearCallback work the
// contacts out again.
bool samePose(const btTransform& x, const btTransform& y) {
    const btMatrix3x3& bx = x.getBasis();
    const btMatrix3x3& by = y.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (bx[r][c] != by[r][c]) return false;
    return x.getOrigin().x() == y.getOrigin().x() && x.getOrigin().y() == y.getOrigin().y() &&
           x.getOrigin().z() == y.getOrigin().z();
}

// A trigger resting against static or kinematic things that do not move (a pickup on the floor)
// would have its contacts worked out again every step to the same answer; keep the last one.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& impl = *static_cast<Dispatcher&>(d).owner;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // At least one side must lack contact response, so only pairs involving a trigger are ever
    // skipped.
    const bool still = a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() &&
                       (!a->hasContactResponse() || !b->hasContactResponse());
    // A new pair has no algorithm yet, so an entry left by a pair gone before is never mistaken for it.
    if (still && pair.m_algorithm) {
        // Returning early leaves the pair's algorithm untouched, along with the contacts it found
        // last time.
        const auto it = impl.stillPairs.find(pair.m_algorithm);
        if (it != impl.stillPairs.end() && samePose(it->second.a, a->getWorldTransform()) &&
            samePose(it->second.b, b->getWorldTransform()))
            return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    // The algorithm is tested again because the default callback creates it on a pair's first
    // visit, but leaves it null if Bullet refuses the pair. Storing the poses here also overwrites
    // an old entry under a reused address.
    if (still && pair.m_algorithm) impl.stillPairs[pair.m_algorithm] = {a->getWorldTransform(), b->getWorldTransform()};
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    layerMasks.fill(kAllLayers);
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    // Static bodies only move when teleported, and teleports refresh their bounds themselves.
    world.setForceUpdateAllAabbs(false);
    // The pair cache and the dispatcher keep this pointer, so an Impl must stay at its address for
    // its whole life.
    world.getPairCache()->setOverlapFilterCallback(this);
    dispatcher.owner = this;
    dispatcher.setNearCallback(&nearCallback);
    // These two hooks are Bullet globals, so they affect every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
}

// The Bullet world holds raw pointers to the rigid bodies, so each is removed before clearing the
// slots frees it.
PhysicsWorld::Impl::~Impl() {
    for (auto& slot : slots)
        if (slot.body) world.removeRigidBody(slot.body->rigid.get());
    slots.clear();
}

// Objects without a slot are let through unfiltered, so a body's slot and user index must be in
// place before its pairs form. Reading one row of layerMasks is enough because setLayersCollide
// writes both. A kinematic trigger pairs with a static body, while two solid kinematic bodies do
// not pair.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Body* a = bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Body* b = bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (!(layerMasks[size_t(a->layer)] & (1u << b->layer))) return false;
    const bool anyDynamic = a->motion == MotionType::Dynamic || b->motion == MotionType::Dynamic;
    if (anyDynamic) return true;
    // Without a dynamic side only trigger overlaps matter, and two static bodies never change.
    const bool bothStatic = a->motion == MotionType::Static && b->motion == MotionType::Static;
    return (a->trigger || b->trigger) && !bothStatic;
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::find(BodyId id, const char* operation) const {
    // Both the index and the generation must match, so an old id fails even when its slot holds a
    // new body. The cap of 4096 remembered ids bounds memory; past it, new bad ids fail silently.
    if (id.index < slots.size()) {
        const Slot& slot = slots[id.index];
        if (slot.body && slot.generation == id.generation) return slot.body.get();
    }
    // One line per id: a stale handle is usually used every frame until its owner notices.
    if (warnedIds.size() < 4096 && warnedIds.insert(id.key()).second)
        logWarning("physics: ", operation, " on a stale or invalid body id (index ", id.index, ", generation ",
                   id.generation, ")");
    return nullptr;
}

BodyId PhysicsWorld::Impl::idOf(const btCollisionObject* object) const {
    if (!object) return {};
    // Bullet's default user index is -1, so an object that was never given a slot yields the
    // invalid id.
    const int index = object->getUserIndex();
    if (index < 0 || size_t(index) >= slots.size() || !slots[size_t(index)].body) return {};
    return BodyId{uint32_t(index), slots[size_t(index)].generation};
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::bodyOf(const btCollisionObject* object) const {
    const BodyId id = idOf(object);
    return id.valid() ? slots[id.index].body.get() : nullptr;
}

// Rebuilds everything that depends on the motion type and trigger flag, from the body's current
// pose. Both velocities are reset to zero, so a caller that wants to keep them must restore them
// afterwards.
void PhysicsWorld::Impl::applyMotion(Body& body) {
    btRigidBody& rb = *body.rigid;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    switch (body.motion) {
        case MotionType::Static:
            rb.setMassProps(0.f, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            // The rigid body lets go of its motion state before the state is freed.
            rb.setMotionState(nullptr);
            body.motionState.reset();
            // Forced because the plain setter refuses to leave DISABLE_DEACTIVATION, which a
            // formerly kinematic body still has.
            rb.forceActivationState(ACTIVE_TAG);
            break;
        case MotionType::Kinematic:
            rb.setMassProps(0.f, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet reads a kinematic body's pose from its motion state at the start of each step.
            body.motionState = std::make_unique<btDefaultMotionState>(rb.getWorldTransform());
            rb.setMotionState(body.motionState.get());
            // Bullet skips sleeping bodies when it reads kinematic poses, so this one must never
            // fall asleep.
            rb.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case MotionType::Dynamic: {
            btVector3 inertia(0, 0, 0);
            body.rigid->getCollisionShape()->calculateLocalInertia(body.mass, inertia);
            rb.setMassProps(body.mass, inertia);
            rb.setMotionState(nullptr);
            body.motionState.reset();
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0.f);
            break;
        }
    }
    // Written after the switch because setMassProps changes the static flag itself: a mass of 0
    // would leave a kinematic body marked static too.
    rb.setCollisionFlags(flags);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // setMassProps sets only the local inertia; this turns it into world axes for the current
    // rotation.
    rb.updateInertiaTensor();
    // Bullet derives a kinematic body's velocity from the difference to this pose, so an old one
    // would show up as a sudden push.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    applyLocks(body);
    // Has to follow setMassProps, since Bullet stores gravity as a force, acceleration times mass.
    applyGravity(body);
}

void PhysicsWorld::Impl::applyGravity(Body& body) {
    btRigidBody& rb = *body.rigid;
    if (body.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(body.motion == MotionType::Dynamic ? world.getGravity() : btVector3(0, 0, 0));
    } else {
        // The flag keeps Bullet from putting world gravity back when the body is added or the
        // world's gravity changes.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::applyLocks(Body& body) {
    const AxisLock& p = body.freezePosition;
    const AxisLock& r = body.freezeRotation;
    // A factor of 0 cancels forces and impulses on that axis: freezing rotation on x and z gives
    // (0, 1, 0), so the body can only be turned about y.
    body.rigid->setLinearFactor(btVector3(p.x ? 0.f : 1.f, p.y ? 0.f : 1.f, p.z ? 0.f : 1.f));
    body.rigid->setAngularFactor(btVector3(r.x ? 0.f : 1.f, r.y ? 0.f : 1.f, r.z ? 0.f : 1.f));
}

void PhysicsWorld::Impl::addToWorld(Body& body) {
    // Every body gets the same Bullet group and mask; layers are left to needBroadphaseCollision.
    world.addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    applyGravity(body);  // addRigidBody overwrites it with the world's
}

// Removal discards the body's cached pairs and insertion forms them anew, which puts each through
// the filter again. The body keeps its slot and id.
void PhysicsWorld::Impl::reinsert(Body& body) {
    world.removeRigidBody(body.rigid.get());
    addToWorld(body);
}

void PhysicsWorld::Impl::forgetPairs(BodyId id) {
    auto drop = [&](auto& pairs) {
        // erase returns the next iterator, so the walk stays valid while entries are removed.
        for (auto it = pairs.begin(); it != pairs.end();)
            it = (it->second.a == id || it->second.b == id) ? pairs.erase(it) : std::next(it);
    };
    drop(touching);
    drop(overlapping);
}

bool PhysicsWorld::Impl::passes(const btCollisionObject* object, const QueryFilter& filter) const {
    const BodyId id = idOf(object);
    // The default filter.ignore is the invalid id, which has already been rejected at this point,
    // so it excludes no body.
    if (!id.valid() || id == filter.ignore) return false;
    const Body& body = *slots[id.index].body;
    if (!(filter.layerMask & (1u << body.layer))) return false;
    if (body.trigger && !filter.hitTriggers) return false;
    return filter.hitDynamic || body.motion != MotionType::Dynamic;
}

// --- PhysicsWorld --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    // The negated comparison also catches NaN. An ignored step returns before both prepareStep and
    // collectContacts.
    if (!(dt > 0.f) || !std::isfinite(dt)) {
        logWarning("physics: step(", dt, ") ignored, the step must be a positive number of seconds");
        return;
    }
    // Clearing stillPairs below changes no result, since each still pair is just worked out once
    // more. With 100 overlapping pairs it happens above 264 entries.
    impl_->prepareStep(dt);
    // Entries of pairs that are gone only cost memory; drop them now and then.
    if (impl_->stillPairs.size() > 64 + 2 * size_t(impl_->world.getPairCache()->getNumOverlappingPairs()))
        impl_->stillPairs.clear();
    // maxSubSteps 0: exactly one internal step of dt, no interpolation.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->collectContacts();
}

vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const vec3& g) {
    if (!finite(g)) {
        logWarning("physics: setGravity ignored a non-finite vector");
        return;
    }
    // The world's value is set first because applyGravity reads it back for each body. Sleeping
    // bodies get the new gravity but are not woken by it.
    impl_->world.setGravity(toBt(g));
    // Bullet skips sleeping bodies here; do them all.
    for (auto& slot : impl_->slots)
        if (slot.body) impl_->applyGravity(*slot.body);
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        logWarning("physics: setLayersCollide(", layerA, ", ", layerB, ") ignored, layers are 0-31");
        return;
    }
    auto set = [&](int row, int column) {
        if (collide)
            impl_->layerMasks[size_t(row)] |= 1u << column;
        else
            impl_->layerMasks[size_t(row)] &= ~(1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Bodies on either layer are reinserted because pairs that already exist are not filtered
    // again on their own.
    for (auto& slot : impl_->slots)
        if (slot.body && (slot.body->layer == layerA || slot.body->layer == layerB)) impl_->reinsert(*slot.body);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    // An invalid layer answers false without a warning, unlike setLayersCollide.
    if (!validLayer(layerA) || !validLayer(layerB)) return false;
    return (impl_->layerMasks[size_t(layerA)] & (1u << layerB)) != 0;
}

}  // namespace sp
