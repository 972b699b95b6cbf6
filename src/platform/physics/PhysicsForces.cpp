// Forces, torques and explosions on dynamic bodies.
#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/engine/Log.h"

namespace sp {

using namespace physics_internal;

namespace {

// World-space inertia tensor times v: what turns an angular acceleration into a torque.
btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& v) {
    // Bullet stores the inertia as a diagonal in the body's own axes. The vector is turned into
    // those axes, scaled and turned back. Without rotation, inertia (1, 2, 3) times (1, 1, 1)
    // gives (1, 2, 3).
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const btVector3 local = v * basis;  // basis^T * v
    const btVector3& inertia = rb.getLocalInertia();
    return basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
}

}  // namespace

// Force and Acceleration build up in Bullet and act over the coming step, while Impulse and
// VelocityChange alter the velocity at once. Static and kinematic bodies are skipped without a
// warning.
void PhysicsWorld::addForce(BodyId id, const vec3& force, ForceMode mode) {
    Body* b = impl_->find(id, "addForce");
    if (!b || b->motion != MotionType::Dynamic) return;
    if (!finite(force)) {
        logWarning("physics: addForce on '", b->tag, "' ignored, non-finite force");
        return;
    }
    btRigidBody& rb = *b->rigid;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division by it: an acceleration of 5 on 2 kg
        // becomes a force of 10, and the body gains 5 again.
        case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b->mass); break;
    }
    // Wakes the body, since a sleeping one would not move in response.
    rb.activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, const vec3& force, const vec3& worldPoint, ForceMode mode) {
    Body* b = impl_->find(id, "addForceAtPosition");
    if (!b || b->motion != MotionType::Dynamic) return;
    if (!finite(force) || !finite(worldPoint)) {
        logWarning("physics: addForceAtPosition on '", b->tag, "' ignored, non-finite input");
        return;
    }
    btRigidBody& rb = *b->rigid;
    // Bullet wants the offset from the centre of mass in world axes, not the point itself. A zero
    // offset gives the same result as addForce, and any sideways offset adds spin.
    const btVector3 arm = toBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        // Scaling by mass makes the linear part independent of mass. The spin it causes still
        // depends on the arm and the inertia.
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, arm); break;
    }
    rb.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, const vec3& torque, ForceMode mode) {
    Body* b = impl_->find(id, "addTorque");
    if (!b || b->motion != MotionType::Dynamic) return;
    if (!finite(torque)) {
        logWarning("physics: addTorque on '", b->tag, "' ignored, non-finite torque");
        return;
    }
    btRigidBody& rb = *b->rigid;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        // Inertia plays the part that mass plays in addForce. It differs per axis and turns with
        // the body, so a single multiplication would not do.
        case ForceMode::Acceleration: rb.applyTorque(inertiaTimes(rb, t)); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.applyTorqueImpulse(inertiaTimes(rb, t)); break;
    }
    rb.activate(true);
}

void PhysicsWorld::addExplosionForce(BodyId id, float strength, const vec3& centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    Body* b = impl_->find(id, "addExplosionForce");
    if (!b || b->motion != MotionType::Dynamic) return;
    if (!finite(strength) || !finite(centre) || !finite(upwardsModifier) || !finite(radius) || !(radius > 0.f)) {
        logWarning("physics: addExplosionForce ignored, needs finite input and a positive radius (got ", radius, ")");
        return;
    }
    // Measured to the middle of the body's shape: a collider raised off its object's origin (a
    // crate on its feet) keeps the origin as its centre of mass, and a blast at the crate's middle
    // would otherwise press it into the floor.
    btVector3 lo, hi;
    b->rigid->getAabb(lo, hi);
    const vec3 target = toGlm((lo + hi) * btScalar(0.5));
    const float distance = glm::length(target - centre);
    if (distance >= radius) return;
    const float scale = 1.f - distance / radius;
    // Lowering the centre tilts the push upwards without changing its strength.
    vec3 direction = target - (centre - vec3{0.f, upwardsModifier, 0.f});
    const float len = glm::length(direction);
    direction = len > 1e-6f ? direction / len : kUp;
    addForce(id, direction * (strength * scale), mode);
}

}  // namespace sp
