/*
 * Runs a fuse in game time and turns its end into hits, pushes, noise and effects. The fuse in
 * update calls explode, which works once: it emits the noise, switches the grenade's own body off
 * and lets hurtAround deal the damage. With an explosionTemplate the created object takes over
 * from there and the grenade is destroyed without a delay; otherwise the grenade plays its own
 * flash, particles and sound and stays until they are done.
 */
#include "platform/kit/KitGrenade.h"

#include <map>
#include <set>

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {
constexpr float kLinger = 2.5f;  // seconds of game time the burst's effects play before the object goes
}

float KitGrenade::falloff(float distance, float r) {
    // The negated test also turns away a NaN radius. With a radius of 6, a distance of 1.5 m gives
    // 0.75, which makes 90 of 120 damage.
    if (!(r > 0.f) || !std::isfinite(distance)) return 0.f;
    return clamp01(1.f - distance / r);
}

void KitGrenade::awake() {
    if (flash) flash->setEnabled(false);
    if (burstParticles) burstParticles->setEmitting(false);
}

void KitGrenade::update() {
    const float dt = engine().time().deltaTime;
    age_ += dt;
    // After the burst, update has only the flash light left to time.
    if (burst_) {
        if (flashLeft_ > 0.f) {
            flashLeft_ -= dt;
            if (flashLeft_ <= 0.f && flash) flash->setEnabled(false);
        }
        return;
    }
    // The slack absorbs rounding in the summed frame times, which could otherwise put the burst
    // off by a frame.
    if (age_ + 1e-6f >= fuse) explode();
}

void KitGrenade::onCollisionEnter(const Collision& c) {
    // A clink per real bounce, not one per contact of a grenade rolling to rest.
    if (burst_ || c.relativeSpeed < 1.5f || age_ - lastBounce_ < 0.15f) return;
    lastBounce_ = age_;
    // Volume follows the impact speed: 4 m/s plays at half, 8 m/s and above at full.
    if (audio && bounceClip) audio->playOneShot(bounceClip, std::min(1.f, c.relativeSpeed / 8.f));
}

void KitGrenade::explode() {
    if (burst_) return;
    burst_ = true;
    Engine& e = engine();
    const vec3 centre = transform().position();
    KitNoiseBoard::emit(e, KitNoise{centre, noiseRadius, true});

    // The object may outlive the burst for its effects, so what can be touched or seen of it is
    // switched off now.
    for (Collider* c : object().getComponents<Collider>()) c->setEnabled(false);
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) rb->setEnabled(false);
    if (SceneObject* m = model.get()) m->setActive(false);

    const bool area = static_cast<bool>(explosionTemplate);
    if (area) e.instantiate(explosionTemplate, centre, quat(1, 0, 0, 0));
    hurtAround(centre, area);
    if (area) {
        e.destroy(object());
        return;
    }
    if (ParticleSystem* p = burstParticles.get()) {
        // Gives the emitter its current position without letting time pass, and with no rotation,
        // so the way the grenade lies does not tilt the burst.
        p->emitter.update(0.f, p->transform().position(), quat(1, 0, 0, 0));
        p->emit(60);
    }
    if (flash) flash->setEnabled(true);
    flashLeft_ = flashTime;
    if (audio && explosionClip) audio->playOneShot(explosionClip);
    // The view shakes for a burst nearby, up to twice the reach of its damage.
    if (SceneCamera* cam = SceneCamera::main(e)) {
        // With a radius of 6 the shake reaches 12 m; a camera 3 m away gets a share of 0.75 and so
        // a stress of 0.525.
        const float share = falloff(glm::length(cam->transform().position() - centre), 2.f * radius);
        if (share > 0.f) cam->object().sendMessage("InduceStress", 0.7f * share);
    }
    e.destroy(object(), kLinger);
}

// Works in two passes. The first goes over the colliders in reach, notes the nearest open zone of
// each enemy, and hurts and pushes as it goes; the second hits the noted zones. Hitting zones
// straight away would hurt an enemy once for each of its colliders.
void KitGrenade::hurtAround(const vec3& centre, bool soldiersOnly) {
    Engine& e = engine();
    PhysicsSystem* physics = PhysicsSystem::of(e);
    if (!physics) {
        e.reportOnce("kitgrenade:physics", "KitGrenade: no physics in this scene; bursts hurt nothing");
        return;
    }
    // Walls shelter what is behind them; only static and kinematic geometry counts as cover.
    QueryFilter cover;
    cover.layerMask = 1u << kLayerDefault;
    cover.hitDynamic = false;
    auto sheltered = [&](const vec3& target, const SceneObject& owner) {
        const vec3 d = target - centre;
        const float len = glm::length(d);
        if (len < 1e-3f) return false;
        auto hit = physics->world().raycastFiltered(centre, d / len, len, cover);
        // Something met within the last 5 cm counts as the target's own surface and gives no
        // shelter.
        if (!hit || hit->distance >= len - 0.05f) return false;
        const Collider* c = physics->colliderOf(hit->userData);
        // A target's own parts do not shelter it; geometry without a known collider does.
        return !c || !c->transform().isChildOf(owner.transform());
    };

    struct Nearest {
        Ref<KitHitZone> zone;
        float distance = 1e30f;
    };
    std::map<const void*, Nearest> enemies;  // one hit per enemy, on its zone nearest the burst
    std::set<const void*> damaged;
    std::set<const void*> pushed;
    // Kept as Refs because a message sent in the loop can destroy objects whose colliders come
    // later in the list.
    std::vector<Ref<Collider>> found;
    for (Collider* c : physics->overlapSphere(centre, radius, kAllLayers, false)) found.emplace_back(c);

    for (auto& ref : found) {
        Collider* c = ref.get();
        if (!c || &c->object() == &object()) continue;
        SceneObject& o = c->object();
        const float dist = glm::length(o.transform().position() - centre);
        if (KitHitZone* zone = o.getComponentInParent<KitHitZone>(); zone && !o.compareTag("Robot")) {
            // Zones of one enemy share its health as their key; a zone without health stands for
            // itself.
            const void* key = zone->health() ? static_cast<const void*>(zone->health()) : zone;
            Nearest& n = enemies[key];
            // A sheltered zone is passed over, not the whole enemy: with the head behind a wall at
            // 2 m and a leg in the open at 3 m, the leg is hit with the share for 3 m.
            if (dist < n.distance && !sheltered(o.transform().position(), o)) n = {zone, dist};
        } else if (soldiersOnly) {
            continue;  // the explosion area hurts, pushes and breaks the rest
        } else if (damaged.insert(&o).second) {
            const float share = falloff(dist, radius);
            if (share > 0.f && !sheltered(o.transform().position(), o)) o.sendMessage("Damage", damage * share);
        }
        // The collider is fetched again since the damage may have removed it, and a body with
        // several colliders is pushed once.
        if (Collider* still = ref.get())
            if (Rigidbody* rb = still->attachedRigidbody(); rb && !rb->isKinematic && pushed.insert(rb).second)
                rb->addExplosionForce(impulse, centre, radius, 1.f, ForceMode::Impulse);
    }
    for (auto& [key, n] : enemies) {
        KitHitZone* zone = n.zone.get();
        // Empty when all of this enemy's zones in reach were sheltered, or when the zone has gone
        // since.
        if (!zone) continue;
        const float share = falloff(n.distance, radius);
        if (share <= 0.f) continue;
        KitHit hit;
        hit.damage = damage * share;
        hit.point = zone->transform().position();
        const vec3 d = hit.point - centre;
        // A zone right at the centre has no direction to normalize, so it is thrown upwards.
        hit.direction = glm::length(d) > 1e-4f ? glm::normalize(d) : kUp;
        hit.shooter = thrower;
        hit.fromPlayer = true;
        hit.explosion = true;
        zone->Hit(hit);
    }
}

}  // namespace sp
