#include "actors/Explosion.h"

#include <vector>

#include "actors/Robot_Destroy.h"
#include "platform/engine/Engine.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {

void Explosion::update() {
    Engine& e = engine();
    const vec3 centre = transform().position();
    if (PhysicsSystem* physics = PhysicsSystem::of(e)) {
        // Effects may remove things; each collider is read again through its ref.
        std::vector<Ref<Collider>> found;
        for (Collider* c : physics->overlapSphere(centre, Radius)) found.emplace_back(c);
        for (auto& ref : found) {
            Collider* c = ref.get();
            if (!c) continue;
            SceneObject& o = c->object();
            // Two colliders of a robot with explosion_damage 3 cost it 6 in one frame. Only the
            // number changes here; the robot's own update tests for death.
            if (Robot_Destroy* robot = o.getComponent<Robot_Destroy>())
                robot->Robot_health -= static_cast<float>(robot->explosion_damage);
            if (o.compareTag("CanBeRigidbody")) {
                // The body has to exist before the lookup below, so that a prop is pushed in the
                // same pass that loosens it.
                makeLoose(o);
                if (Rigidbody* rb = o.getComponent<Rigidbody>())
                    rb->addExplosionForce(Force, centre, Radius, 0.f, ForceMode::Force);
            }
            tellArenaHealth(o);
        }
    } else {
        e.reportOnce("explosion:physics", "Explosion: no physics in this scene; it hurts and pushes nothing");
    }
    e.destroy(object(), kLifetime);
}

void Explosion::makeLoose(SceneObject& o) {
    if (o.getComponent<Rigidbody>()) return;
    auto& rb = o.addComponent<Rigidbody>();
    // The prop says what it weighs; a 1 kg crate would fly out of the map.
    if (const BodyMass* m = o.getComponent<BodyMass>()) rb.mass = m->mass;
    // The collider's body was made static; it has to be made again to follow the new body.
    if (PhysicsSystem* physics = PhysicsSystem::of(engine()))
        for (Collider* c : o.getComponents<Collider>()) physics->rebuild(c);
}

bool Explosion::tellArenaHealth(SceneObject& o) {
    for (auto& c : o.components())
        if (c->alive() && c->typeName() == "Health") return c->callMethod("Del");
    return false;
}

}  // namespace sp
