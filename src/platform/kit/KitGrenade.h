// A thrown hand grenade: it bounces on its rigid body and bursts when its fuse runs out, hurting
// every enemy within its radius once (less the farther away), pushing bodies and making noise.
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace sp {

class AudioSource;
class ParticleSystem;
class SceneLight;

class KitGrenade : public Component {
public:
    /// Seconds of game time from the throw to the burst.
    float fuse = 2.5f;
    /// Metres reached by the burst.
    float radius = 6.f;
    /// Hit points at the centre; falls off linearly to nothing at radius.
    float damage = 120.f;
    /// N*s pushed into a rigid body at the centre, falling off like the damage.
    float impulse = 12.f;
    /// Metres within which enemies hear the burst.
    float noiseRadius = 50.f;
    /// Seconds of game time the flash light stays on.
    float flashTime = 0.15f;
    /// The game's explosion area: when set it is created at the burst point and hurts, pushes and
    /// breaks everything but the soldiers, whom the grenade still hits through their hit zones.
    Template explosionTemplate;
    /// Who threw it; the hits report it as the shooter.
    Ref<Transform> thrower;

    ClipPtr explosionClip, bounceClip;
    Ref<AudioSource> audio;
    Ref<ParticleSystem> burstParticles;
    Ref<SceneLight> flash;
    /// The grenade's mesh; hidden at the burst.
    Ref<SceneObject> model;

    /// Share of the damage at distance metres from the centre: 1 at the centre, 0 at radius and beyond.
    static float falloff(float distance, float radius);

    bool burst() const { return burst_; }
    /// Seconds of game time since the throw.
    float age() const { return age_; }
    /// Bursts now (the fuse calls it); a second call does nothing.
    void explode();

    void awake() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    /// Hits soldiers through their zones and, unless the explosion area does it, hurts and pushes the rest.
    void hurtAround(const vec3& centre, bool soldiersOnly);
    float age_ = 0.f;
    float flashLeft_ = 0.f;
    float lastBounce_ = -1.f;
    bool burst_ = false;
};

}  // namespace sp
