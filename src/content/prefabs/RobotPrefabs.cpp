#include "content/prefabs/RobotPrefabs.h"

#include <memory>
#include <string>

#include "actors/Explosion.h"
#include "actors/Robot_Destroy.h"
#include "actors/Robot_Gun.h"
#include "actors/Robot_Move.h"
#include "actors/Robot_RotateTop.h"
#include "content/art/Models.h"
#include "content/prefabs/Assets.h"
#include "platform/anim/AnimClip.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitTypes.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sp {
namespace {

// Both models hang under a part of this name, so the wreck's parts match the robot's from the root.
constexpr const char* kModel = "Model";

// Degrees about the right axis, so a positive and a negative angle swing a leg to opposite ends of
// its stride.
quat rotX(float deg) { return glm::angleAxis(deg * kDeg2Rad, kRight); }

// The clips multiply their swing onto this rest rotation, so a part modelled at an angle keeps it.
// A missing part yields the identity rotation and the clip is still built.
quat restOf(const ModelPart& m, const char* part) {
    const ModelPart* p = findPart(m, part);
    return p ? p->rotation : quat(1, 0, 0, 0);
}

// A heavy two-beat stride: the legs swing from the hips and the body sways a little.
std::shared_ptr<const AnimClip> walkClip(const ModelPart& m) {
    auto clip = std::make_shared<AnimClip>("walk", 1.4f, WrapMode::Loop);
    const quat legL = restOf(m, "LegL"), legR = restOf(m, "LegR"), body = restOf(m, "Body");
    const ModelPart* b = findPart(m, "Body");
    const vec3 bodyAt = b ? b->position : vec3(0.f, 2.6f, 0.f);
    // Keys at both ends and the middle of the 1.4 s loop. The sign s runs 1, -1, 1, so LegL goes
    // 18, -18, 18 degrees while LegR mirrors it. The first and last keys must stay equal or the
    // loop jumps.
    for (float t : {0.f, 0.7f, 1.4f}) {
        const float s = t == 0.7f ? -1.f : 1.f;
        clip->addRotation("Model/LegL", t, legL * rotX(18.f * s));
        clip->addRotation("Model/LegR", t, legR * rotX(-18.f * s));
        clip->addRotation("Model/Body", t, body * glm::angleAxis(3.f * s * kDeg2Rad, kForward));
        clip->addPosition("Model/Body", t, bodyAt);
    }
    // The body drops 0.12 midway between the stride's extremes, once per step: from 2.6 to 2.48
    // with the fallback height. These keys are added after the one at 1.4 s, so they do not arrive
    // in time order.
    for (float t : {0.35f, 1.05f}) clip->addPosition("Model/Body", t, bodyAt - vec3(0.f, 0.12f, 0.f));
    return clip;
}

std::shared_ptr<const AnimClip> idleClip(const ModelPart& m) {
    auto clip = std::make_shared<AnimClip>("idle", 3.f, WrapMode::Loop);
    const ModelPart* b = findPart(m, "Body");
    const vec3 bodyAt = b ? b->position : vec3(0.f, 2.6f, 0.f);
    // The legs get the same key at both ends, so this clip holds them at rest and the change from
    // walking has a leg pose to settle into.
    for (const char* leg : {"LegL", "LegR"}) {
        const std::string path = std::string("Model/") + leg;
        clip->addRotation(path, 0.f, restOf(m, leg));
        clip->addRotation(path, 3.f, restOf(m, leg));
    }
    clip->addRotation("Model/Body", 0.f, restOf(m, "Body"));
    clip->addRotation("Model/Body", 3.f, restOf(m, "Body"));
    clip->addPosition("Model/Body", 0.f, bodyAt);
    clip->addPosition("Model/Body", 1.5f, bodyAt - vec3(0.f, 0.04f, 0.f));  // the engine idling
    clip->addPosition("Model/Body", 3.f, bodyAt);
    return clip;
}

// The count per shot follows from the frame time: 900 a second gives 15 particles in a 1/60 s
// frame and 30 in a 1/30 s frame. The cap of 60 is reached at 1/15 s.
ParticleSettings muzzleFlash() {
    ParticleSettings s;
    s.rate = 900.f;  // it emits for the one frame of a shot
    s.lifetime = {0.05f, 0.09f};
    s.speed = {2.f, 5.f};
    s.direction = kForward;
    s.coneAngle = 18.f;
    s.startSize = 0.6f;
    s.endSize = 0.15f;
    s.startColor = vec4(1.f, 0.85f, 0.4f, 1.f);
    s.endColor = vec4(1.f, 0.4f, 0.1f, 0.f);
    s.maxParticles = 60;
    return s;
}

// The model is taken by value, so the rename leaves the caller's copy alone. Every "Model/..."
// path in the clips relies on this name.
SceneObject& spawnModel(Engine& e, ModelPart model, Transform& root) {
    model.name = kModel;
    return spawnModelParts(e, model, &root);
}

}  // namespace

// The models and clips are made when a template is, behind the loading card; a spawn only places
// parts that share them.
Template robotWreckTemplate() {
    return Template{"RobotWreck", [model = std::make_shared<const ModelPart>(robotWreckModel())](SceneObject& root) {
                        Engine& e = root.engine();
                        SceneObject& parts = spawnModel(e, *model, root.transform());
                        if (Transform* body = parts.transform().find("Body")) {
                            ParticleSettings smoke;
                            smoke.rate = 14.f;
                            smoke.lifetime = {2.5f, 4.f};
                            smoke.speed = {0.6f, 1.4f};
                            smoke.coneAngle = 15.f;
                            smoke.spawnRadius = 0.5f;
                            smoke.startSize = 0.8f;
                            smoke.endSize = 2.6f;
                            smoke.startColor = vec4(0.16f, 0.15f, 0.14f, 0.7f);
                            smoke.endColor = vec4(0.3f, 0.3f, 0.3f, 0.f);
                            auto& fx = e.createObject("Smoke", body);
                            fx.transform().setLocalPosition(vec3(0.f, 1.2f, -0.4f));
                            fx.addComponent<ParticleSystem>(smoke, 41u);
                        }
                    }};
}

Template bossRobotTemplate() {
    struct Art {
        ModelPart model = bossRobotModel();
        std::shared_ptr<const AnimClip> idle = idleClip(model), walk = walkClip(model);
        Template wreck = robotWreckTemplate();
    };
    return Template{"BossRobot", [art = std::make_shared<const Art>()](SceneObject& root) {
                        Engine& e = root.engine();
                        const ModelPart& model = art->model;
                        root.setTag("Robot");
                        root.setLayer(kLayerEnemy);  // not walkable, and out of the nav mesh
                        SceneObject& parts = spawnModel(e, model, root.transform());
                        Transform& m = parts.transform();

                        // Hit boxes on the root, where the health is: legs and hull, then the turret.
                        root.addComponent<BoxCollider>(vec3(2.6f, 2.6f, 1.8f), vec3(0.f, 1.3f, 0.f));
                        root.addComponent<BoxCollider>(vec3(2.4f, 1.1f, 2.0f), vec3(0.f, 2.6f, 0.f));
                        root.addComponent<BoxCollider>(vec3(3.4f, 1.6f, 2.4f), vec3(0.f, 3.9f, 0.1f));

                        auto& health = root.addComponent<Robot_Destroy>();
                        health.gun_damage = 4;
                        health.machine_damage = 3;
                        health.submachinegun_damage = 2;
                        health.sniperrifle_damage = 25;
                        health.explosion_damage = 3;
                        health.firedamage = 1;
                        health.knifedamage = 2;
                        health.Robot_health = 100.f;
                        health.ragdoll = art->wreck;
                        if (Transform* label = m.find("Label")) {
                            auto& text = label->object().addComponent<TextLabel3D>();
                            text.size = 0.6f;
                            text.color = vec4(1.f, 0.35f, 0.25f, 1.f);
                            text.depthTest = false;
                            health.robot_health = &text;
                        }

                        auto& agent = root.addComponent<NavMeshAgent>();
                        agent.radius = 1.4f;
                        agent.height = 5.f;
                        agent.speed = 2.2f;
                        agent.acceleration = 4.f;
                        agent.angularSpeed = 90.f;
                        auto& anim = root.addComponent<StateAnimator>();
                        anim.machine.addState("idle", art->idle);
                        anim.machine.addState("walk", art->walk);
                        anim.machine.addBool("CanWalk");
                        anim.machine.addTransition("idle", "walk", "CanWalk", true, 0.3f);
                        anim.machine.addTransition("walk", "idle", "CanWalk", false, 0.3f);

                        auto& walker = root.addComponent<Robot_Move>();
                        walker.stop_distance = 12.f;
                        walker.shoot_distance = 35.f;
                        auto& turret = root.addComponent<Robot_RotateTop>();
                        turret.RotationSpeedTop = 1.5f;
                        turret.top = m.find("Body/top");

                        auto& gun = root.addComponent<Robot_Gun>();
                        gun.robot_move = &walker;
                        gun.damage = 3;
                        gun.Accuracy = 0.03f;
                        gun.RateOfSpeed = 0.5f;
                        // Shots leave from the turret's centre line, between the barrels, so they go where it looks:
                        // the barrels meet 15 m out, and a shot from one of them passes a player farther away.
                        Transform* top = m.find("Body/top");
                        Transform* m0 = m.find("Body/top/Muzzle0");
                        Transform* m1 = m.find("Body/top/Muzzle1");
                        if (top && m0 && m1) {
                            SceneObject& centre = e.createObject("Muzzle", top);
                            centre.transform().setLocalPosition((m0->localPosition() + m1->localPosition()) * 0.5f);
                            gun.spawn = &centre.transform();
                        } else {
                            gun.spawn = m0;
                        }
                        for (const char* muzzle : {"Body/top/Muzzle0", "Body/top/Muzzle1"}) {
                            Transform* at = m.find(muzzle);
                            if (!at) continue;
                            SceneObject& flash = e.createObject("MuzzleFlash", at);
                            auto& particles = flash.addComponent<ParticleSystem>(muzzleFlash(), 23u);
                            particles.additive = true;
                            particles.setEmitting(false);
                            gun._MuzzleFlash.emplace_back(&flash.transform());
                            auto& light = flash.addComponent<SceneLight>();
                            light.color = vec3(1.f, 0.7f, 0.35f);
                            light.intensity = 3.f;
                            light.range = 0.f;
                            gun._Light.emplace_back(&light);
                        }
                        auto& voice = root.addComponent<AudioSource>();
                        voice.spatialBlend = 1.f;
                        voice.minDistance = 4.f;
                        voice.maxDistance = 90.f;
                    }};
}

Template missionBossTemplate() {
    const Template robot = bossRobotTemplate();
    return Template{robot.name, [build = robot.build](SceneObject& root) {
                        build(root);
                        // The boss of a mission outlasts a grenade at its feet and a magazine of the starter
                        // pistol, and hurts more than any soldier when it hits.
                        if (auto* health = root.getComponent<Robot_Destroy>()) {
                            health->Robot_health = kMissionBossHealth;
                            health->explosion_damage = kMissionBossBlastDamage;
                        }
                        if (auto* gun = root.getComponent<Robot_Gun>()) {
                            gun->damage = kMissionBossShotDamage;
                            gun->RateOfSpeed = kMissionBossShotInterval;
                        }
                    }};
}

Template physicalExplosionTemplate() {
    return Template{"PhysicalExplosion", [blast = gameSound("explosion1")](SceneObject& root) {
                        auto& area = root.addComponent<Explosion>();
                        area.Radius = 5.f;
                        area.Force = 600.f;
                        ParticleSettings fire;
                        fire.rate = 0.f;
                        fire.bursts.push_back({0.f, 70});
                        fire.loop = false;
                        fire.lifetime = {0.3f, 0.8f};
                        fire.speed = {3.f, 9.f};
                        fire.coneAngle = 180.f;
                        fire.drag = 2.5f;
                        fire.startSize = 1.2f;
                        fire.endSize = 0.3f;
                        fire.startColor = vec4(1.f, 0.75f, 0.3f, 1.f);
                        fire.endColor = vec4(0.35f, 0.3f, 0.28f, 0.f);
                        auto& burst = root.addComponent<ParticleSystem>(fire, 17u);
                        burst.additive = true;
                        auto& flash = root.addComponent<SceneLight>();
                        flash.color = vec3(1.f, 0.65f, 0.3f);
                        flash.intensity = 4.f;
                        flash.range = 12.f;
                        auto& sound = root.addComponent<AudioSource>(blast);
                        sound.spatialBlend = 1.f;
                        sound.minDistance = 5.f;
                        sound.maxDistance = 120.f;
                        sound.playOnAwake = true;
                    }};
}

Template damageMarkerTemplate() {
    return Template{"DamageMarker", [arrowPicture = gameSprite("damage_marker")](SceneObject& root) {
                        auto& rect = root.addComponent<ui::RectTransform>();
                        rect.setAnchors(vec2(0.5f), vec2(0.5f), vec2(0.5f));
                        rect.sizeDelta = vec2(360.f);
                        root.addComponent<ui::CanvasGroup>().blocksRaycasts = false;
                        // The picture points up the screen; turned over, the unturned marker points at an attacker
                        // behind, which is the turn the indicator counts from.
                        SceneObject& arrow = root.engine().createObject("Arrow", &root.transform());
                        arrow.addComponent<ui::RectTransform>().stretch();
                        arrow.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), kForward));
                        auto& img = arrow.addComponent<ui::Image>();
                        img.sprite = arrowPicture;
                        img.raycastTarget = false;
                    }};
}

}  // namespace sp
