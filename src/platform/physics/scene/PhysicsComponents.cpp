/*
 * Turns component calls into work for the PhysicsSystem and its world. Colliders register while
 * enabled and describe their shape at the object's scale. A Rigidbody has no body of its own: it
 * acts on the one belonging to the collider on the same object, and velocities or plain forces
 * asked for too early wait in a queue. The character controller builds its motor on first use, and
 * after each move copies the motor's position to the transform.
 */
#include "platform/physics/scene/PhysicsComponents.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/WorldCollisionQuery.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {
namespace {
PhysicsSystem* systemOf(const Component& c) { return PhysicsSystem::of(c.engine()); }
// Absolute, so that a mirrored object with scale -2 counts as 2 and the primitives' extents and
// radii do not turn negative.
vec3 absScale(const Component& c) { return glm::abs(c.transform().lossyScale()); }
}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::onEnable() {
    if (PhysicsSystem* s = systemOf(*this)) s->add(this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = systemOf(*this)) s->remove(this);
}

// May follow onDisable: a second removal finds the body id already cleared and the key already
// erased, and does nothing.
void Collider::onDestroy() {
    if (PhysicsSystem* s = systemOf(*this)) s->remove(this);
}

Rigidbody* Collider::attachedRigidbody() const { return object().getComponent<Rigidbody>(); }

// The shape takes half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2).
ShapeDef BoxCollider::shape() const {
    const vec3 s = absScale(*this);
    return ShapeDef::box(size * 0.5f * s, center * s);
}

// A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes 1.5.
ShapeDef SphereCollider::shape() const {
    const vec3 s = absScale(*this);
    return ShapeDef::sphere(radius * std::max({s.x, s.y, s.z}), center * s);
}

// Height counts the caps, so it may not fall below two radii. Radius 0.5 and height 2 at scale (3,
// 1, 1) give radius 1.5 and height 3 instead of 2.
ShapeDef CapsuleCollider::shape() const {
    const vec3 s = absScale(*this);
    const float r = radius * std::max(s.x, s.z);
    return ShapeDef::capsule(r, std::max(height * s.y, 2.f * r), center * s);
}

// Keeps the sign of the scale, unlike the primitives: vertices are plain points, so a mirrored
// object gets mirrored geometry.
ShapeDef MeshCollider::shape() const {
    const vec3 s = transform().lossyScale();
    std::vector<vec3> v;
    v.reserve(vertices.size());
    for (const vec3& p : vertices) v.push_back(p * s);
    return ShapeDef::mesh(std::move(v), indices);
}

// ---------------------------------------------------------------- rigid bodies

Collider* Rigidbody::collider() const { return object().getComponent<Collider>(); }

// Creates waiting bodies first, so a collider enabled a moment ago already has one. The id is
// invalid when there is no collider or its shape was refused; callers must test it.
BodyId Rigidbody::bodyId() const {
    if (PhysicsSystem* s = systemOf(*this)) s->ensureBodies();
    Collider* c = collider();
    return c ? c->body() : BodyId{};
}

// The motion type is fixed when the body is created, so the collider needs a new body that no
// longer counts this component.
void Rigidbody::onDisable() {
    if (Collider* c = collider())
        if (PhysicsSystem* s = systemOf(*this)) s->rebuild(c);
}

vec3 Rigidbody::velocity() const {
    PhysicsSystem* s = systemOf(*this);
    const BodyId b = bodyId();
    return s && b.valid() ? s->world().linearVelocity(b) : vec3(0.f);
}

// Without a body the call is queued, and createBody replays the queue in the order of the calls.
// The queue stays put while the shape is refused.
void Rigidbody::setVelocity(const vec3& v) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid())
        s->world().setLinearVelocity(b, v);
    else
        pending_.push_back([this, v](BodyId id) { systemOf(*this)->world().setLinearVelocity(id, v); });
}

vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s = systemOf(*this);
    const BodyId b = bodyId();
    return s && b.valid() ? s->world().angularVelocity(b) : vec3(0.f);
}

void Rigidbody::setAngularVelocity(const vec3& v) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid())
        s->world().setAngularVelocity(b, v);
    else
        pending_.push_back([this, v](BodyId id) { systemOf(*this)->world().setAngularVelocity(id, v); });
}

void Rigidbody::addForce(const vec3& f, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid())
        s->world().addForce(b, f, mode);
    else
        pending_.push_back([this, f, mode](BodyId id) { systemOf(*this)->world().addForce(id, f, mode); });
}

// Acts on an existing body only; nothing is queued here, nor in the torque, explosion, wake and
// move calls below.
void Rigidbody::addForceAtPosition(const vec3& f, const vec3& p, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid()) s->world().addForceAtPosition(b, f, p, mode);
}

void Rigidbody::addTorque(const vec3& t, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid()) s->world().addTorque(b, t, mode);
}

void Rigidbody::addExplosionForce(float strength, const vec3& centre, float radius, float upwards, ForceMode mode) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid())
        s->world().addExplosionForce(b, strength, centre, radius, upwards, mode);
}

void Rigidbody::wakeUp() {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid()) s->world().wakeUp(b);
}

void Rigidbody::movePosition(const vec3& p) {
    PhysicsSystem* s = systemOf(*this);
    if (const BodyId b = bodyId(); s && b.valid()) s->world().setKinematicTarget(b, p, transform().rotation());
}

// ---------------------------------------------------------------- character controller

void CharacterController::onEnable() {
    // A collider added next to the controller is rebuilt with it in mind.
    motor_.reset();
}

void CharacterController::onDisable() { motor_.reset(); }

// Settings are copied when the motor is created, so a changed radius or height counts only after
// the controller is disabled and enabled again. On every call the transform is compared with the
// motor: a gap of 0.01 makes the motor follow, one of 0.00005 is under the tolerance and ignored.
CharacterMotor* CharacterController::motor() {
    PhysicsSystem* s = systemOf(*this);
    if (!s) return nullptr;
    if (!motor_) {
        query_ = std::make_unique<WorldCollisionQuery>(s->world());
        MotorSettings ms;
        ms.radius = radius;
        ms.height = height;
        ms.stepOffset = stepOffset;
        ms.slopeLimit = slopeLimit;
        motor_ = std::make_unique<CharacterMotor>(*query_, sanitisedMotorSettings(ms), transform().position());
    }
    // Must come before the own collider's id is read, which would otherwise still be invalid. The
    // id is read anew on each call because a rebuild changes it.
    s->ensureBodies();
    // The controller's own collider (rays find the player through it) must not block its moves.
    if (Collider* own = object().getComponent<Collider>()) query_->filter().ignore = own->body();
    // Someone moved the transform (a spawn, a respawn): follow it.
    if (glm::length(transform().position() - motor_->position()) > 1e-4f) motor_->teleport(transform().position());
    return motor_.get();
}

MoveFlags CharacterController::move(const vec3& d) {
    CharacterMotor* m = motor();
    if (!m) return {};
    const MoveFlags f = m->move(d);
    // Written back at once, so the next motor() call finds no gap and does not teleport.
    transform().setPosition(m->position());
    return f;
}

MoveFlags CharacterController::walk(const vec3& v, float dt) {
    CharacterMotor* m = motor();
    if (!m) return {};
    const MoveFlags f = m->walk(v, dt);
    transform().setPosition(m->position());
    return f;
}

bool CharacterController::jump(float speed) {
    CharacterMotor* m = motor();
    return m && m->jump(speed);
}

// Reads the motor without creating one, so the answer is false until the first move, walk or jump
// after enabling.
bool CharacterController::isGrounded() const { return motor_ && motor_->isGrounded(); }
float CharacterController::verticalSpeed() const { return motor_ ? motor_->verticalSpeed() : 0.f; }

// Sets both sides to keep them equal. Without a motor the transform is enough, since a new motor
// starts from it.
void CharacterController::teleport(const vec3& p) {
    transform().setPosition(p);
    if (motor_) motor_->teleport(p);
}

}  // namespace sp
