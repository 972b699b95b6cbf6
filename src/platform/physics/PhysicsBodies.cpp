// Body lifetime, properties, transforms and velocities.
#include "platform/physics/PhysicsWorld_internal.h"

#include "platform/engine/Log.h"

namespace sp {

using namespace physics_internal;

namespace {

bool validMaterial(const PhysicMaterial& m) {
    return finite(m.staticFriction) && finite(m.dynamicFriction) && finite(m.bounciness) && m.staticFriction >= 0.f &&
           m.dynamicFriction >= 0.f && m.bounciness >= 0.f && m.bounciness <= 1.f;
}

// No upper limit is needed: prepareStep divides by 1 + dt * damping, so even a huge value slows a
// body without reversing it.
bool validDamping(float d) { return finite(d) && d >= 0.f; }

// Bullet expects unit rotations, so a length of 2 is scaled back to 1. A quaternion too short to
// have a direction becomes identity (w first) instead of dividing by almost zero. Callers reject
// non-finite input beforehand.
quat normalisedOrIdentity(const quat& q) {
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : quat(1.f, 0.f, 0.f, 0.f);
}

void warnMisuse(PhysicsWorld::Impl::Body& body, const char* what) {
    if (body.warnedMisuse) return;
    body.warnedMisuse = true;
    logWarning("physics: ", what, " ignored on body '", body.tag, "' (userData ", body.userData, "): wrong motion type");
}

}  // namespace

// A bad shape or pose is refused with an empty id. Other bad values are replaced and the body is
// still made, so a caller that cares about the final motion type or layer should read it back.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
    const std::string problem = shapeProblem(def.shape);
    if (!problem.empty()) {
        logWarning("physics: createBody('", def.tag, "') rejected: ", problem);
        return {};
    }
    if (!finite(def.position) || !finite(def.rotation)) {
        logWarning("physics: createBody('", def.tag, "') rejected: non-finite position or rotation");
        return {};
    }
    // The slot table is still untouched here, so the early returns above leave the world as it
    // was.
    auto body = std::make_unique<Body>();
    body->isMesh = def.shape.type == ShapeType::Mesh;
    body->motion = def.motion;
    // Bullet's triangle mesh shapes are for static or kinematic use. setMotionType guards the same
    // rule, so a mesh body does not become dynamic later either.
    if (body->isMesh && def.motion == MotionType::Dynamic) {
        logWarning("physics: createBody('", def.tag, "'): a triangle mesh cannot be dynamic, made static");
        body->motion = MotionType::Static;
    }
    body->mass = def.mass;
    // The negated comparison also catches NaN. Static and kinematic bodies get 1 kg silently,
    // because their stored mass still matters once setMotionType makes them dynamic.
    if (!(def.mass > 0.f) || !finite(def.mass)) {
        if (def.motion == MotionType::Dynamic)
            logWarning("physics: createBody('", def.tag, "'): mass ", def.mass, " is not positive, using 1 kg");
        body->mass = 1.f;
    }
    body->layer = def.layer;
    if (def.layer < 0 || def.layer >= kLayerCount) {
        logWarning("physics: createBody('", def.tag, "'): layer ", def.layer, " is not 0-31, using 0");
        body->layer = kLayerDefault;
    }
    body->tag = def.tag;
    body->userData = def.userData;
    body->trigger = def.trigger;
    body->material = def.material;
    // The material is replaced as a whole: a good friction of 0.4 paired with a bounciness of 1.5
    // is lost as well.
    if (!validMaterial(def.material)) {
        logWarning("physics: createBody('", def.tag, "'): material out of range, using the default");
        body->material = PhysicMaterial{};
    }
    // Each damping falls back by itself, linear to 0 and angular to 0.05. The values stay in the
    // Body for prepareStep and are not passed to the construction info below.
    body->linearDamping = validDamping(def.linearDamping) ? def.linearDamping : 0.f;
    body->angularDamping = validDamping(def.angularDamping) ? def.angularDamping : 0.05f;
    if (!validDamping(def.linearDamping) || !validDamping(def.angularDamping))
        logWarning("physics: createBody('", def.tag, "'): negative or non-finite damping replaced");
    body->useGravity = def.useGravity;
    body->freezePosition = def.freezePosition;
    body->freezeRotation = def.freezeRotation;

    // The rigid body keeps a raw pointer to its shape, so the Body owns both and the shape must be
    // built first and live at least as long.
    body->shape = buildShape(def.shape);
    btTransform start(toBt(normalisedOrIdentity(def.rotation)), toBt(def.position));
    // Mass 0 and no motion state are placeholders that Bullet reads as a static body. The real
    // motion type is put in place by applyMotion further down.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, body->shape.shape.get());
    info.m_startWorldTransform = start;
    // Bullet takes one sliding friction per body, so dynamicFriction is handed over and
    // staticFriction stays in the stored material.
    info.m_friction = body->material.dynamicFriction;
    info.m_restitution = body->material.bounciness;
    body->rigid = std::make_unique<btRigidBody>(info);

    uint32_t index;
    // The most recently freed slot is used first. Its generation was raised by destroyBody, so an
    // old id {3, 1} does not match the new body {3, 2}.
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = uint32_t(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    // The index links the Bullet object to its slot, and regionFingerprint sorts by it. Query
    // probes carry -1 instead.
    body->rigid->setUserIndex(int(index));
    // Taken after the possible emplace_back, since growing the table could leave an earlier
    // reference dangling.
    Slot& slot = impl_->slots[index];
    slot.body = std::move(body);
    // Motion has to be settled before the body is added, because Bullet sorts bodies into static
    // and non-static when they enter the world.
    impl_->applyMotion(*slot.body);
    impl_->addToWorld(*slot.body);
    ++impl_->liveBodies;
    return BodyId{index, slot.generation};
}

// The order matters. Bullet's world holds raw pointers, so the rigid body leaves it before being
// freed. Remembered contact pairs are dropped too, as collectContacts looks up the bodies of old
// pairs without checking that they still exist.
void PhysicsWorld::destroyBody(BodyId id) {
    Body* body = impl_->find(id, "destroyBody");
    if (!body) return;
    impl_->world.removeRigidBody(body->rigid.get());
    impl_->forgetPairs(id);
    Slot& slot = impl_->slots[id.index];
    slot.body.reset();
    // Generation 0 means "no body", so skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    // The slot is offered for reuse once it is empty and its generation has moved on, so the next
    // owner cannot be reached through this id.
    impl_->freeSlots.push_back(id.index);
    --impl_->liveBodies;
}

// The range test comes first because the other two index into the table. An id fails when its slot
// is empty or has since been given to another body.
bool PhysicsWorld::isValid(BodyId id) const {
    return id.index < impl_->slots.size() && impl_->slots[id.index].body &&
           impl_->slots[id.index].generation == id.generation;
}

// Freed slots remain in the table, so its size is no body count: after three creations and one
// destruction it holds three slots but this returns 2.
size_t PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

// Static is also the answer for an unknown id; use isValid to tell the two apart.
MotionType PhysicsWorld::motionType(BodyId id) const {
    const Body* b = impl_->find(id, "motionType");
    return b ? b->motion : MotionType::Static;
}

// The body is taken out and added again so that Bullet files it under its new kind. It must be out
// of the world while its motion changes.
void PhysicsWorld::setMotionType(BodyId id, MotionType motion) {
    Body* b = impl_->find(id, "setMotionType");
    if (!b || b->motion == motion) return;
    // Here the body keeps its present motion, whereas createBody falls back to static.
    if (b->isMesh && motion == MotionType::Dynamic) {
        logWarning("physics: setMotionType ignored, a triangle mesh cannot be dynamic ('", b->tag, "')");
        return;
    }
    impl_->world.removeRigidBody(b->rigid.get());
    b->motion = motion;
    impl_->applyMotion(*b);
    impl_->addToWorld(*b);
}

// A kinematic body with a stored 5 kg reports 0, and reports 5 again once it is made dynamic.
float PhysicsWorld::mass(BodyId id) const {
    const Body* b = impl_->find(id, "mass");
    return b && b->motion == MotionType::Dynamic ? b->mass : 0.f;
}

void PhysicsWorld::setMass(BodyId id, float kilograms) {
    Body* b = impl_->find(id, "setMass");
    if (!b) return;
    if (!(kilograms > 0.f) || !finite(kilograms)) {
        logWarning("physics: setMass(", kilograms, ") ignored, mass must be positive");
        return;
    }
    // Stored before the motion check, so a mass given to a static or kinematic body is remembered
    // for when it becomes dynamic.
    b->mass = kilograms;
    if (b->motion != MotionType::Dynamic) return;
    // Rotational inertia depends on mass and shape, so it is worked out again; otherwise the body
    // would turn as if it still had the old mass.
    btVector3 inertia(0, 0, 0);
    b->rigid->getCollisionShape()->calculateLocalInertia(kilograms, inertia);
    b->rigid->setMassProps(kilograms, inertia);
    // The world-space tensor is derived from the local inertia and the current rotation, so it is
    // refreshed now instead of staying stale until the next step.
    b->rigid->updateInertiaTensor();
    // Bullet applies gravity as a force proportional to mass, so it is set again for the new mass.
    impl_->applyGravity(*b);
}

int PhysicsWorld::layer(BodyId id) const {
    const Body* b = impl_->find(id, "layer");
    return b ? b->layer : kLayerDefault;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Body* b = impl_->find(id, "setLayer");
    if (!b) return;
    if (layer < 0 || layer >= kLayerCount) {
        logWarning("physics: setLayer(", layer, ") ignored, layers are 0-31");
        return;
    }
    // Reinserting disturbs the broadphase, so an unchanged layer stops here. Otherwise the new
    // layer is stored first and the body goes back in with it.
    if (b->layer == layer) return;
    b->layer = layer;
    impl_->reinsert(*b);
}

std::string PhysicsWorld::tag(BodyId id) const {
    const Body* b = impl_->find(id, "tag");
    return b ? b->tag : std::string{};
}

void PhysicsWorld::setTag(BodyId id, std::string tag) {
    if (Body* b = impl_->find(id, "setTag")) b->tag = std::move(tag);
}

uint64_t PhysicsWorld::userData(BodyId id) const {
    const Body* b = impl_->find(id, "userData");
    return b ? b->userData : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) {
    if (Body* b = impl_->find(id, "setUserData")) b->userData = userData;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const Body* b = impl_->find(id, "isTrigger");
    return b && b->trigger;
}

// A pair that was touching as solids and still overlaps after this change shows up at the next
// collectContacts as a collision exit plus a trigger enter.
void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    Body* b = impl_->find(id, "setTrigger");
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    // Bullet still detects contacts with this flag set but does not push the bodies apart. The
    // other bits are kept because they carry the static and kinematic markings.
    int flags = b->rigid->getCollisionFlags();
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->rigid->setCollisionFlags(flags);
    impl_->reinsert(*b);
}

PhysicMaterial PhysicsWorld::material(BodyId id) const {
    const Body* b = impl_->find(id, "material");
    return b ? b->material : PhysicMaterial{};
}

void PhysicsWorld::setMaterial(BodyId id, const PhysicMaterial& material) {
    Body* b = impl_->find(id, "setMaterial");
    if (!b) return;
    // A rejected material leaves the current one fully in place, both in the Body and in Bullet.
    if (!validMaterial(material)) {
        logWarning("physics: setMaterial ignored on '", b->tag, "': frictions must be >= 0, bounciness 0-1");
        return;
    }
    b->material = material;
    b->rigid->setFriction(material.dynamicFriction);
    b->rigid->setRestitution(material.bounciness);
}

float PhysicsWorld::linearDamping(BodyId id) const {
    const Body* b = impl_->find(id, "linearDamping");
    return b ? b->linearDamping : 0.f;
}

float PhysicsWorld::angularDamping(BodyId id) const {
    const Body* b = impl_->find(id, "angularDamping");
    return b ? b->angularDamping : 0.f;
}

// Both values are accepted or neither is: (-1, 0.2) leaves the angular damping alone too. Bullet
// is not told, as prepareStep reads the new values at the next step.
void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    Body* b = impl_->find(id, "setDamping");
    if (!b) return;
    if (!validDamping(linear) || !validDamping(angular)) {
        logWarning("physics: setDamping(", linear, ", ", angular, ") ignored, damping must be >= 0");
        return;
    }
    b->linearDamping = linear;
    b->angularDamping = angular;
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    const Body* b = impl_->find(id, "usesGravity");
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    Body* b = impl_->find(id, "setUseGravity");
    if (!b) return;
    b->useGravity = useGravity;
    impl_->applyGravity(*b);
    // A sleeping body would otherwise hang in the air after gravity is switched on, since changing
    // gravity does not wake it.
    b->rigid->activate(true);
}

void PhysicsWorld::setFreezePosition(BodyId id, AxisLock lock) {
    Body* b = impl_->find(id, "setFreezePosition");
    if (!b) return;
    // The lock is stored first because applyLocks gets nothing but the body. The velocity setters
    // then read the resulting factors from Bullet.
    b->freezePosition = lock;
    impl_->applyLocks(*b);
}

void PhysicsWorld::setFreezeRotation(BodyId id, AxisLock lock) {
    Body* b = impl_->find(id, "setFreezeRotation");
    if (!b) return;
    b->freezeRotation = lock;
    impl_->applyLocks(*b);
}

// --- Transform and velocity ------------------------------------------------------------------

vec3 PhysicsWorld::position(BodyId id) const {
    // This is Bullet's own pose, not the motion state's, so a new kinematic target does not show
    // until a step has moved the body.
    const Body* b = impl_->find(id, "position");
    return b ? toGlm(b->rigid->getWorldTransform().getOrigin()) : vec3{0.f};
}

quat PhysicsWorld::rotation(BodyId id) const {
    const Body* b = impl_->find(id, "rotation");
    return b ? toGlm(b->rigid->getWorldTransform().getRotation()) : quat(1.f, 0.f, 0.f, 0.f);
}

// A teleport that keeps the rotation. The validation, the box update and the waking are all done
// by setTransform.
void PhysicsWorld::setPosition(BodyId id, const vec3& position) {
    const Body* b = impl_->find(id, "setPosition");
    if (b) setTransform(id, position, toGlm(b->rigid->getWorldTransform().getRotation()));
}

void PhysicsWorld::setRotation(BodyId id, const quat& rotation) {
    const Body* b = impl_->find(id, "setRotation");
    if (b) setTransform(id, toGlm(b->rigid->getWorldTransform().getOrigin()), rotation);
}

// Teleports the body without sweeping through what lies between. Velocities are left alone, so a
// moving body carries on at its old speed from the new place.
void PhysicsWorld::setTransform(BodyId id, const vec3& position, const quat& rotation) {
    Body* b = impl_->find(id, "setTransform");
    if (!b) return;
    if (!finite(position) || !finite(rotation)) {
        logWarning("physics: teleport of '", b->tag, "' ignored, non-finite position or rotation");
        return;
    }
    const btTransform t(toBt(normalisedOrIdentity(rotation)), toBt(position));
    btRigidBody& rb = *b->rigid;
    rb.setWorldTransform(t);
    // The interpolation transform is the "previous" pose: matching it means the jump adds no speed.
    rb.setInterpolationWorldTransform(t);
    // Bullet reads a kinematic body's pose from its motion state at each step, so a stale one
    // would pull the body back.
    if (b->motionState) b->motionState->setWorldTransform(t);
    // Refreshing the broadphase box now lets queries made before the next step find the body at
    // its new place.
    impl_->world.updateSingleAabb(&rb);
    if (b->motion != MotionType::Static) rb.activate(true);
}

// Nothing moves yet: the next step takes the pose from the motion state and derives a velocity
// from the distance covered. A target 0.1 m away reached in one 0.02 s step gives 5 m/s, which is
// what pushes other bodies.
void PhysicsWorld::setKinematicTarget(BodyId id, const vec3& position, const quat& rotation) {
    Body* b = impl_->find(id, "setKinematicTarget");
    if (!b) return;
    if (b->motion != MotionType::Kinematic) return warnMisuse(*b, "setKinematicTarget");
    if (!finite(position) || !finite(rotation)) {
        logWarning("physics: setKinematicTarget of '", b->tag, "' ignored, non-finite pose");
        return;
    }
    // Relies on a kinematic body having a motion state, which setTransform treats as optional for
    // the other kinds.
    b->motionState->setWorldTransform(btTransform(toBt(normalisedOrIdentity(rotation)), toBt(position)));
}

vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const Body* b = impl_->find(id, "linearVelocity");
    return b ? toGlm(b->rigid->getLinearVelocity()) : vec3{0.f};
}

void PhysicsWorld::setLinearVelocity(BodyId id, const vec3& velocity) {
    Body* b = impl_->find(id, "setLinearVelocity");
    if (!b) return;
    if (b->motion != MotionType::Dynamic) return warnMisuse(*b, "setLinearVelocity");
    if (!finite(velocity)) {
        logWarning("physics: setLinearVelocity of '", b->tag, "' ignored, non-finite velocity");
        return;
    }
    // The factor is 0 on locked axes, and Bullet does not apply it in this setter. With Y locked,
    // (2, 3, 4) is stored as (2, 0, 4).
    b->rigid->setLinearVelocity(toBt(velocity) * b->rigid->getLinearFactor());
    // A sleeping body is not integrated, so without this the new velocity would have no effect.
    b->rigid->activate(true);
}

vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Body* b = impl_->find(id, "angularVelocity");
    return b ? toGlm(b->rigid->getAngularVelocity()) : vec3{0.f};
}

void PhysicsWorld::setAngularVelocity(BodyId id, const vec3& velocity) {
    Body* b = impl_->find(id, "setAngularVelocity");
    if (!b) return;
    if (b->motion != MotionType::Dynamic) return warnMisuse(*b, "setAngularVelocity");
    if (!finite(velocity)) {
        logWarning("physics: setAngularVelocity of '", b->tag, "' ignored, non-finite velocity");
        return;
    }
    // Masks the locked rotation axes in the same way, here on the spin about the world axes.
    b->rigid->setAngularVelocity(toBt(velocity) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

void PhysicsWorld::wakeUp(BodyId id) {
    if (Body* b = impl_->find(id, "wakeUp"); b && b->motion != MotionType::Static) b->rigid->activate(true);
}

// A static or kinematic body is reported as awake whatever activation state Bullet holds for it.
bool PhysicsWorld::isSleeping(BodyId id) const {
    const Body* b = impl_->find(id, "isSleeping");
    return b && b->motion == MotionType::Dynamic && !b->rigid->isActive();
}

}  // namespace sp
