/*
 * Does all its work once, in start(): it books its own removal, plays a sound, then pushes and
 * damages what the physics sphere finds. Without physics the sound still plays and the removal
 * still happens.
 */
#include "actors/explosionForce.h"

#include "actors/RandomClipPick.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {

void explosionForce::start() {
    Engine& e = engine();
    myaudio = object().getComponent<AudioSource>();
    // Booked before the early return below, so the object also goes away in a scene without
    // physics.
    e.destroy(object(), waitTime);
    playSound();

    PhysicsSystem* physics = PhysicsSystem::of(e);
    if (!physics) {
        e.reportOnce("explosionforce:physics", "explosionForce: no physics in this scene; nothing pushed or damaged");
        return;
    }
    const vec3 centre = transform().position();
    // Held as Refs because a "Damage" handler may destroy objects further down the list; a
    // collider that has gone by its turn gives null and is skipped.
    std::vector<Ref<Collider>> found;
    for (Collider* c : physics->overlapSphere(centre, radius)) found.emplace_back(c);
    for (auto& ref : found) {
        Collider* c = ref.get();
        if (!c) continue;
        SceneObject& o = c->object();
        if (Rigidbody* rb = o.getComponent<Rigidbody>())
            rb->addExplosionForce(power, centre, radius, kUpwards, ForceMode::Force);
        // The push comes first, so a body is already moving when its handler reacts to the damage.
        if (o.alive()) o.sendMessageUpwards("Damage", damage);
    }
}

void explosionForce::playSound() {
    AudioSource* source = myaudio.get();
    if (!source) {
        logWarning("explosionForce on '", object().name(), "': no AudioSource; the blast is silent");
        return;
    }
    if (playRandomClip(engine().random(), *source, explodeSounds)) return;
    // Too few clips to pick from: the only one plays, so the blast is still heard.
    engine().reportOnce(concat("explosionforce:clips:", object().name()),
                        concat("explosionForce on '", object().name(), "': ", explodeSounds.size(),
                               " explosion sounds; at least two are needed to pick from"));
    if (!explodeSounds.empty() && explodeSounds[0]) {
        source->clip = explodeSounds[0];
        source->play();
    }
}

}  // namespace sp
