#include "content/prefabs/ArenaPrefabs.h"

#include "actors/Explosion.h"
#include "actors/explosionForce.h"
#include "arena/Rocket.h"
#include "content/art/Models.h"
#include "content/prefabs/ArenaPrefabs_internal.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "dressing/waitAndDestroy.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

namespace {

ParticleSettings sparks() {
    ParticleSettings s;
    // No steady stream: the single burst below supplies all 24 sparks at time zero, well under the
    // limit of 40.
    s.rate = 0.f;
    s.loop = false;
    s.bursts.push_back({0.f, 24});
    s.lifetime = {0.15f, 0.45f};
    s.speed = {2.f, 6.f};
    s.direction = kUp;
    s.coneAngle = 60.f;
    s.gravity = vec3(0.f, -9.8f, 0.f);
    s.startSize = 0.05f;
    s.endSize = 0.01f;
    s.startColor = vec4(1.f, 0.9f, 0.55f, 1.f);
    s.endColor = vec4(1.f, 0.45f, 0.1f, 0.f);
    s.maxParticles = 40;
    return s;
}

// Settings for both rocket trails: fire is short, bright and shrinking, while smoke lives for
// seconds and swells from 0.25 to 1.1 as it fades.
ParticleSettings trail(bool fire) {
    ParticleSettings s;
    s.rate = fire ? 120.f : 60.f;
    s.lifetime = fire ? vec2(0.05f, 0.12f) : vec2(1.5f, 2.6f);
    s.speed = fire ? vec2(2.f, 4.f) : vec2(0.2f, 0.6f);
    // Backwards in the rocket's own terms, so both trails stream away from its nose.
    s.direction = -kForward;
    s.coneAngle = fire ? 10.f : 25.f;
    s.startSize = fire ? 0.18f : 0.25f;
    s.endSize = fire ? 0.05f : 1.1f;
    s.startColor = fire ? vec4(1.f, 0.8f, 0.35f, 1.f) : vec4(0.75f, 0.75f, 0.72f, 0.55f);
    s.endColor = fire ? vec4(1.f, 0.3f, 0.05f, 0.f) : vec4(0.5f, 0.5f, 0.5f, 0.f);
    // The limits leave room for a full trail: fire has at most about 120 * 0.12 = 14 particles
    // alive, smoke about 60 * 2.6 = 156. A higher rate or longer life needs a higher limit, or the
    // trail may thin out.
    s.maxParticles = fire ? 40 : 220;
    return s;
}

ParticleSettings fireball() {
    ParticleSettings s;
    s.rate = 0.f;
    s.loop = false;
    s.bursts.push_back({0.f, 90});
    s.lifetime = {0.4f, 1.1f};
    s.speed = {3.f, 10.f};
    s.direction = kUp;
    s.coneAngle = 180.f;
    // Drag slows the fast start, so the ball swells quickly and then hangs instead of flying
    // apart.
    s.drag = 2.5f;
    s.startSize = 1.4f;
    s.endSize = 0.4f;
    s.startColor = vec4(1.f, 0.75f, 0.3f, 1.f);
    s.endColor = vec4(0.6f, 0.2f, 0.05f, 0.f);
    s.maxParticles = 120;
    return s;
}

ParticleSettings blastSmoke() {
    ParticleSettings s;
    s.rate = 0.f;
    s.loop = false;
    // Starts 0.05 seconds after the fireball, so the flash is seen before the smoke. The last puff
    // is gone by 0.05 + 3 = 3.05 seconds.
    s.bursts.push_back({0.05f, 40});
    s.lifetime = {1.5f, 3.f};
    s.speed = {0.8f, 2.5f};
    s.direction = kUp;
    s.coneAngle = 70.f;
    s.spawnRadius = 0.8f;
    s.drag = 0.8f;
    s.startSize = 1.2f;
    s.endSize = 3.5f;
    s.startColor = vec4(0.2f, 0.19f, 0.18f, 0.75f);
    s.endColor = vec4(0.4f, 0.4f, 0.4f, 0.f);
    s.maxParticles = 60;
    return s;
}

}  // namespace

Template arenaMetalHitTemplate() {
    return Template{"metalHit", [](SceneObject& root) {
                        MeshBuilder b;
                        b.box(vec3(0.09f, 0.004f, 0.09f), vec3(0.f), vec4(0.08f, 0.07f, 0.06f, 1.f));
                        b.box(vec3(0.04f, 0.006f, 0.04f), vec3(0.f), vec4(0.55f, 0.5f, 0.42f, 1.f));
                        root.addComponent<MeshRenderer>(std::make_shared<const MeshData>(b.take()), Material{});
                        root.addComponent<waitAndDestroy>().waitTime = kArenaMarkSeconds;
                    }};
}

Template arenaMetalSparksTemplate() {
    return Template{"MetalSparks", [](SceneObject& root) {
                        auto& p = root.addComponent<ParticleSystem>(sparks(), 29u);
                        p.additive = true;
                        auto& light = root.addComponent<SceneLight>();
                        light.color = vec3(1.f, 0.8f, 0.5f);
                        light.intensity = 1.5f;
                        light.range = 2.5f;
                        auto& sound = root.addComponent<AudioSource>(gameSound("impact2"));
                        sound.spatialBlend = 1.f;
                        sound.volume = 0.6f;
                        sound.playOnAwake = true;
                        root.addComponent<waitAndDestroy>().waitTime = 1.f;
                    }};
}

// The force half of a rocket hit, with nothing to see or hear; the burst template supplies that.
// Both use a radius of 6, so change them together.
Template arenaBlastTemplate() {
    return Template{"RocketBlast", [](SceneObject& root) {
                        auto& area = root.addComponent<Explosion>();
                        area.Radius = 6.f;
                        area.Force = 900.f;
                    }};
}

Template arenaBurstTemplate() {
    return Template{"RocketBurst", [](SceneObject& root) {
                        Engine& e = root.engine();
                        auto& fire = root.addComponent<ParticleSystem>(fireball(), 31u);
                        fire.additive = true;
                        SceneObject& smoke = e.createObject("Smoke", &root.transform());
                        smoke.addComponent<ParticleSystem>(blastSmoke(), 37u);
                        auto& flash = root.addComponent<SceneLight>();
                        flash.color = vec3(1.f, 0.65f, 0.3f);
                        flash.intensity = 5.f;
                        flash.range = 16.f;
                        auto& sound = root.addComponent<AudioSource>();
                        sound.spatialBlend = 1.f;
                        sound.minDistance = 5.f;
                        sound.maxDistance = 120.f;
                        auto& blast = root.addComponent<explosionForce>();
                        blast.radius = 6.f;
                        blast.power = 300.f;
                        blast.waitTime = 4.f;
                        blast.damage = 150.f;
                        blast.explodeSounds = {gameSound("explosion1"), gameSound("explosion2"), gameSound("explosion3")};
                        root.addComponent<arena_prefab::FadeLight>();
                        // The ball of fire the burst shader draws, as every blast has.
                        SceneObject& ball = e.createObject("GraphicExplosion", &root.transform());
                        ball.transform().setLocalPosition(vec3(0.f, 0.6f, 0.f));
                        graphicExplosionTemplate().build(ball);
                    }};
}

Template arenaRocketTemplate() {
    return Template{"rocket", [](SceneObject& root) {
                        Engine& e = root.engine();
                        // Bullets and other rockets' look-ahead pass through rockets.
                        root.setLayer(kLayerIgnoreRaycast);
                        const ModelPart model = rocketModel();
                        spawnModelParts(e, model, &root.transform());
                        const std::optional<mat4> tail = partMatrix(model, "Exhaust");
                        // The last matrix column is the part's position, so the trails start at
                        // the model's exhaust. A model without that part falls back to a point
                        // 0.26 behind the centre.
                        const vec3 exhaust = tail ? vec3((*tail)[3]) : vec3(0.f, 0.f, -0.26f);
                        auto& rocket = root.addComponent<Rocket>();
                        rocket.Speed = 32.f;
                        rocket.Scatter = 8;
                        // Only the recipes are stored here; no explosion object exists until the
                        // template is used.
                        rocket.physicExplosion = arenaBlastTemplate();
                        rocket.graphicExplosion = arenaBurstTemplate();
                        // Smoke and fire differ in settings, blending and light but share the
                        // exhaust point. Only the fire glows and blends additively, and the rocket
                        // gets a pointer to each object.
                        for (bool isFire : {false, true}) {
                            SceneObject& t = e.createObject(isFire ? "Fire" : "Smoke", &root.transform());
                            t.transform().setLocalPosition(exhaust);
                            auto& p = t.addComponent<ParticleSystem>(trail(isFire), isFire ? 43u : 47u);
                            p.additive = isFire;
                            // Built silent, so a new rocket leaves no trail until emission is
                            // switched on.
                            p.setEmitting(false);
                            if (isFire) {
                                auto& glow = t.addComponent<SceneLight>();
                                glow.color = vec3(1.f, 0.6f, 0.25f);
                                glow.intensity = 1.5f;
                                glow.range = 4.f;
                                rocket.Fire = &t;
                            } else {
                                rocket.Smoke = &t;
                            }
                        }
                    }};
}

// Takes 10 units of intensity a second whatever the frame rate, so the burst's light of 5 is dark
// after half a second. The lower bound of zero stops it from going negative, and an object without
// a light is left alone.
void arena_prefab::FadeLight::update() {
    if (SceneLight* l = object().getComponent<SceneLight>())
        l->intensity = std::max(0.f, l->intensity - 10.f * engine().time().deltaTime);
}

}  // namespace sp
