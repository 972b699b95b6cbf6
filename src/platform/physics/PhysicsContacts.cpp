// Per-step damping and entry velocities, and the contact lists built from Bullet's manifolds.
#include "platform/physics/PhysicsWorld_internal.h"

namespace sp {

using namespace physics_internal;

namespace {

// Bullet keeps manifold points up to this far apart; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

}  // namespace

// Has to run before Bullet's step, because entryVelocityAt later relies on the velocities saved
// here.
void PhysicsWorld::Impl::prepareStep(float dt) {
    for (auto& slot : slots) {
        if (!slot.body) continue;
        Body& b = *slot.body;
        btRigidBody& rb = *b.rigid;
        if (b.motion != MotionType::Dynamic) continue;
        // Sleeping bodies are left out, as they have no motion to damp. The division keeps the
        // factor between 0 and 1: damping 100 at dt 0.02 gives 1/3, where the simpler 1 - dt *
        // damping would give -1 and reverse the body.
        if (rb.isActive() && (b.linearDamping > 0.f || b.angularDamping > 0.f)) {
            rb.setLinearVelocity(rb.getLinearVelocity() * (1.f / (1.f + dt * b.linearDamping)));
            rb.setAngularVelocity(rb.getAngularVelocity() * (1.f / (1.f + dt * b.angularDamping)));
        }
        // By the time step() returns the solver has taken out the approach speed, so remember
        // what the body brings into the solve: current velocity plus this step's gravity and forces.
        const btVector3 accel = (rb.getTotalForce() * rb.getInvMass() + rb.getGravity()) * rb.getLinearFactor();
        // A body falling at -5 m/s under a gravity of -10 with dt 0.02 is remembered as -5.2. A
        // sleeping body counts as still, so no leftover from an earlier step leaks into its impact
        // speed.
        b.entryLinear = rb.isActive() ? rb.getLinearVelocity() + accel * dt : btVector3(0, 0, 0);
        // The spin is taken as it stands after damping; this step's torques are not added.
        b.entryAngular = rb.isActive() ? rb.getAngularVelocity() : btVector3(0, 0, 0);
    }
}

// Velocity of one point of a body: its linear part plus spin cross arm. A spin of (0, 2, 0) at an
// arm of (1, 0, 0) adds (0, 0, -2). Dynamic bodies use the values saved by prepareStep.
btVector3 PhysicsWorld::Impl::entryVelocityAt(const Body& body, const btVector3& point) const {
    const btRigidBody& rb = *body.rigid;
    const btVector3 arm = point - rb.getCenterOfMassPosition();
    switch (body.motion) {
        case MotionType::Static: return btVector3(0, 0, 0);
        // Kinematic velocity comes from this step's target, so the current value is the one.
        case MotionType::Kinematic: return rb.getLinearVelocity() + rb.getAngularVelocity().cross(arm);
        case MotionType::Dynamic: return body.entryLinear + body.entryAngular.cross(arm);
    }
    return btVector3(0, 0, 0);
}

// Runs after the step and compares its pairs with those of the previous call: new ones become
// enters, vanished ones become exits. All five lists are emptied first, so events not read by then
// are gone.
void PhysicsWorld::Impl::collectContacts() {
    stays.clear();
    triggerEnters.clear();
    triggerExits.clear();
    enters.clear();
    exits.clear();
    decltype(touching) nowTouching;
    decltype(overlapping) nowOverlapping;

    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes have no
        // contact point.
        if (points == 0) continue;
        const BodyId idA = idOf(m->getBody0()), idB = idOf(m->getBody1());
        if (!idA.valid() || !idB.valid()) continue;
        const Body& a = *slots[idA.index].body;
        const Body& b = *slots[idB.index].body;
        // Distance is negative inside the other shape, so the smallest is the deepest: among
        // 0.005, -0.02 and -0.01 the second point is chosen. It stands for the whole manifold
        // below.
        int deepest = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        const PairKey key(idA, idB);

        if (a.trigger || b.trigger) {
            // Triggers need real overlap, at distance 0 or less, while solid pairs count as
            // touching from a small gap on.
            if (cp.getDistance() > 0.f) continue;
            if (!nowOverlapping.emplace(key, PairIds{idA, idB}).second) continue;  // second manifold, same pair
            const bool aIsTrigger = a.trigger;
            // The trigger is listed first. If both bodies are triggers, A takes that role.
            TriggerContact t{aIsTrigger ? idA : idB, aIsTrigger ? idB : idA, aIsTrigger ? a.userData : b.userData,
                             aIsTrigger ? b.userData : a.userData};
            // A stay is listed on the first step too, alongside its enter.
            stays.push_back(t);
            if (!overlapping.count(key)) triggerEnters.push_back(t);
            continue;
        }
        if (cp.getDistance() > kTouchDistance) continue;
        if (!nowTouching.emplace(key, PairIds{idA, idB}).second) continue;
        // Tested after the pair is recorded in nowTouching, so a lasting contact gives neither a
        // second enter nor a false exit.
        if (touching.count(key)) continue;
        CollisionContact c;
        c.a = idA;
        c.b = idB;
        c.userDataA = a.userData;
        c.userDataB = b.userData;
        // The two surface points differ by the gap or the penetration, so the middle favours
        // neither body.
        const btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
        c.point = toGlm(point);
        c.normal = toGlm(cp.m_normalWorldOnB);
        // Motion of A as seen from B. If A drops at 3 m/s onto a static B, this is (0, -3, 0) and
        // the speed is 3. The normal points from B to A, so an approach runs against it.
        c.relativeVelocity = toGlm(entryVelocityAt(a, point) - entryVelocityAt(b, point));
        c.relativeSpeed = glm::length(c.relativeVelocity);
        enters.push_back(c);
    }

    // Bodies are looked up unchecked, which holds because destroyBody drops their pairs. An exit
    // carries ids and user data but no point, normal or speed, since the contact no longer exists.
    for (const auto& [key, ids] : touching) {
        if (nowTouching.count(key)) continue;
        CollisionContact c;
        c.a = ids.a;
        c.b = ids.b;
        c.userDataA = slots[ids.a.index].body->userData;
        c.userDataB = slots[ids.b.index].body->userData;
        exits.push_back(c);
    }
    for (const auto& [key, ids] : overlapping) {
        if (nowOverlapping.count(key)) continue;
        const Body& a = *slots[ids.a.index].body;
        const Body& b = *slots[ids.b.index].body;
        const bool aIsTrigger = a.trigger;
        triggerExits.push_back({aIsTrigger ? ids.a : ids.b, aIsTrigger ? ids.b : ids.a,
                                aIsTrigger ? a.userData : b.userData, aIsTrigger ? b.userData : a.userData});
    }
    // Done last, because the loops above still need the previous sets.
    touching = std::move(nowTouching);
    overlapping = std::move(nowOverlapping);
}

// --- Accessors ---------------------------------------------------------------------------------

const std::vector<TriggerContact>& PhysicsWorld::triggerStays() const { return impl_->stays; }
// These accessors return references to lists that the next collectContacts rewrites, so copy what
// must outlive the step.
const std::vector<TriggerContact>& PhysicsWorld::triggerEnters() const { return impl_->triggerEnters; }
const std::vector<TriggerContact>& PhysicsWorld::triggerExits() const { return impl_->triggerExits; }
const std::vector<CollisionContact>& PhysicsWorld::collisionEnters() const { return impl_->enters; }
const std::vector<CollisionContact>& PhysicsWorld::collisionExits() const { return impl_->exits; }

}  // namespace sp
