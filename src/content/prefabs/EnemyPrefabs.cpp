#include "content/prefabs/EnemyPrefabs.h"

#include "content/prefabs/Assets.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "content/art/Models.h"
#include "content/prefabs/PlayerPrefab_internal.h"
#include "platform/anim/AnimClip.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyAttack.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitEnemyTier.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTypes.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

// Each path runs from the enemy's root through the part's parents. If the last name matches no
// part of the model, the clips take its rest pose as unturned and at the origin.
constexpr const char* kHips = "Hips";
constexpr const char* kLegL = "Hips/LegL";
constexpr const char* kLegR = "Hips/LegR";
constexpr const char* kSpine = "Hips/Spine";
constexpr const char* kHead = "Hips/Spine/Head";
constexpr const char* kArmL = "Hips/Spine/ArmL";
constexpr const char* kArmR = "Hips/Spine/ArmR";
constexpr const char* kGun = "Hips/Spine/Gun";
constexpr const char* kMuzzle = "Hips/Spine/Gun/Muzzle";

quat rotX(float deg) { return glm::angleAxis(deg * kDeg2Rad, kRight); }
quat rotY(float deg) { return glm::angleAxis(deg * kDeg2Rad, kUp); }
quat rotZ(float deg) { return glm::angleAxis(deg * kDeg2Rad, kForward); }

// Turns "Hips/Spine/ArmL" into "ArmL" because findPart is given a part's own name; a path without
// a slash comes back whole. The result points into the argument and lives no longer than that
// string.
const char* leaf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Keys clips on top of the model's rest pose, so a clip says only how far a part swings.
class ClipMaker {
public:
    // The model is held by reference, so it must outlive the maker.
    ClipMaker(const ModelPart& model, std::string name, float length, WrapMode wrap)
        : model_(model), clip_(std::make_shared<AnimClip>(std::move(name), length, wrap)) {}

    /// Rotation of the part at time t: its rest rotation turned by delta.
    ClipMaker& turn(const char* path, float t, const quat& delta) {
        // With delta on the right, the part turns about its own axes as they lie at rest; swapping
        // the factors would turn it about the parent's axes.
        clip_->addRotation(path, t, restRotation(path) * delta);
        return *this;
    }
    /// Position of the part at time t: its rest position moved by offset (parent space).
    ClipMaker& shift(const char* path, float t, const vec3& offset) {
        clip_->addPosition(path, t, restPosition(path) + offset);
        return *this;
    }
    /// Every moving part at rest at time t, so that a clip leaves no part where another clip put it.
    ClipMaker& rest(float t) {
        // The unit quaternion and zero offset key the bare rest pose. The hips alone get a
        // position key, as no clip here shifts another part; a clip that did would need that part
        // added.
        for (const char* p : {kLegL, kLegR, kSpine, kHead, kArmL, kArmR, kGun}) turn(p, t, quat(1, 0, 0, 0));
        turn(kHips, t, quat(1, 0, 0, 0));
        shift(kHips, t, vec3(0.f));
        return *this;
    }
    // Hands out the clip the maker still holds, not a copy, so keys added afterwards would show up
    // in it.
    std::shared_ptr<const AnimClip> take() { return clip_; }

private:
    quat restRotation(const char* path) const {
        const ModelPart* p = findPart(model_, leaf(path));
        return p ? p->rotation : quat(1, 0, 0, 0);
    }
    vec3 restPosition(const char* path) const {
        const ModelPart* p = findPart(model_, leaf(path));
        return p ? p->position : vec3(0.f);
    }
    const ModelPart& model_;
    std::shared_ptr<AnimClip> clip_;
};

// Legs, arms and a bob for a stride of `length` seconds.
std::shared_ptr<const AnimClip> stride(const ModelPart& m, const char* name, float length, float legSwing, float lean,
                                       float bob) {
    ClipMaker c(m, name, length, WrapMode::Loop);
    c.rest(0.f).rest(length);
    for (float t : {0.f, length * 0.5f, length}) {
        const float s = t == length * 0.5f ? -1.f : 1.f;
        c.turn(kLegL, t, rotX(legSwing * s)).turn(kLegR, t, rotX(-legSwing * s));
        c.turn(kArmL, t, rotX(-legSwing * 0.15f * s)).turn(kSpine, t, rotX(lean) * rotY(4.f * s));
        c.shift(kHips, t, vec3(0.f));
    }
    for (float t : {length * 0.25f, length * 0.75f}) {
        c.shift(kHips, t, vec3(0.f, -bob, 0.f));
        c.turn(kLegL, t, quat(1, 0, 0, 0)).turn(kLegR, t, quat(1, 0, 0, 0));
    }
    return c.take();
}

}  // namespace

// Clips are reached by the names given here: enemyTemplate plays "idle", so a rename has to be
// made there as well. The model is read only while the clips are being built.
std::vector<std::shared_ptr<const AnimClip>> soldierClips(const ModelPart& m) {
    std::vector<std::shared_ptr<const AnimClip>> clips;
    {
        ClipMaker c(m, "idle", 2.4f, WrapMode::Loop);  // breathing and a slow look about
        c.rest(0.f).rest(2.4f);
        c.turn(kSpine, 1.2f, rotX(-2.f)).turn(kHead, 0.8f, rotY(8.f)).turn(kHead, 1.8f, rotY(-6.f));
        c.shift(kHips, 1.2f, vec3(0.f, -0.01f, 0.f));
        clips.push_back(c.take());
    }
    clips.push_back(stride(m, "walk", 1.0f, 24.f, 3.f, 0.03f));
    clips.push_back(stride(m, "run", 0.62f, 40.f, 12.f, 0.06f));
    {
        ClipMaker c(m, "shoot", 0.3f, WrapMode::Loop);  // braced, with the rifle kicking up
        c.rest(0.f).rest(0.3f);
        // The braced stance is keyed at both ends, so repeated shots loop without the legs
        // returning to rest. The kick peaks at 0.05 to 0.06 s and eases off until 0.3 s; the legs
        // get the same stance again at 0.06 s.
        for (float t : {0.f, 0.3f}) c.turn(kLegL, t, rotX(-12.f)).turn(kLegR, t, rotX(10.f)).turn(kSpine, t, rotX(4.f));
        c.turn(kSpine, 0.06f, rotX(1.f)).turn(kGun, 0.05f, rotX(-6.f)).turn(kArmR, 0.05f, rotX(-4.f));
        c.turn(kLegL, 0.06f, rotX(-12.f)).turn(kLegR, 0.06f, rotX(10.f));
        clips.push_back(c.take());
    }
    {
        ClipMaker c(m, "die", 1.1f, WrapMode::ClampForever);  // knees give, then backwards to the ground
        // No rest key at the end: ClampForever holds the last pose, and each moving part has its
        // last key at 1 s, so the body stays down.
        c.rest(0.f);
        c.turn(kHips, 0.35f, rotX(-15.f)).shift(kHips, 0.35f, vec3(0.f, -0.3f, -0.05f));
        c.turn(kLegL, 0.35f, rotX(35.f)).turn(kLegR, 0.35f, rotX(25.f));
        // The other moving parts hang below the hips, so this tilt and the 0.72 m drop carry the
        // whole body; the later turns only loosen the limbs.
        c.turn(kHips, 1.f, rotX(-84.f) * rotZ(6.f)).shift(kHips, 1.f, vec3(0.f, -0.72f, -0.35f));
        c.turn(kLegL, 1.f, rotX(18.f)).turn(kLegR, 1.f, rotX(8.f) * rotZ(-8.f));
        c.turn(kSpine, 1.f, rotX(-6.f)).turn(kHead, 1.f, rotY(25.f) * rotX(-10.f));
        c.turn(kArmL, 1.f, rotX(-70.f) * rotZ(30.f)).turn(kArmR, 1.f, rotX(-60.f) * rotZ(-35.f));
        c.turn(kGun, 0.2f, rotX(20.f)).turn(kGun, 1.f, rotX(60.f));
        clips.push_back(c.take());
    }
    return clips;
}

Template enemyTemplate(int tier) {
    if (tier < 0 || tier > 2) {
        logWarning("no enemy template for tier ", tier, " (0 to 2); using ", std::clamp(tier, 0, 2));
        tier = std::clamp(tier, 0, 2);
    }
    static const char* const names[] = {"EasyEnemy", "MediumEnemy", "HardEnemy"};
    // The model, clips and sounds are built once per template, when the map is made: a wave spawn
    // then only places parts that share them.
    struct Art {
        ModelPart model;
        std::vector<std::shared_ptr<const AnimClip>> clips;
        ClipPtr headShot, fire;
    };
    auto art = std::make_shared<Art>();
    art->model = soldierModel(tier);
    art->clips = soldierClips(art->model);
    art->headShot = gameSound("headshot");
    art->fire = gameSound(tier == 0 ? "shot_rifle" : "shot_assault");
    return Template{names[tier], [tier, art = std::shared_ptr<const Art>(art)](SceneObject& root) {
                        Engine& engine = root.engine();
                        const ModelPart& model = art->model;
                        const float bulk = tier == 2 ? 1.12f : 1.f;
                        root.setTag("Enemy");
                        spawnModelParts(engine, model, &root.transform());
                        Transform& t = root.transform();

                        if (Transform* head = t.find(kHead)) {
                            head->object().setLayer(kLayerEnemy);
                            head->object().addComponent<BoxCollider>(vec3(0.3f, 0.34f, 0.3f) * bulk,
                                                                     vec3(0.f, 0.17f, 0.01f));
                            auto& zone = head->object().addComponent<KitHitZone>();
                            zone.zone = "head";
                            zone.damageMultiplier = 3.f;
                            zone.headShotSound = art->headShot;
                        }
                        if (Transform* hips = t.find(kHips)) {
                            // From the boots to the shoulders; the head box sits on top without overlapping.
                            hips->object().setLayer(kLayerEnemy);
                            hips->object().addComponent<CapsuleCollider>(0.3f * bulk, 1.54f, vec3(0.f, -0.13f, 0.f));
                            hips->object().addComponent<KitHitZone>().zone = "body";
                        }

                        auto& agent = root.addComponent<NavMeshAgent>();
                        agent.radius = 0.35f * bulk;
                        agent.height = 1.9f;
                        agent.acceleration = 10.f;
                        agent.angularSpeed = 420.f;
                        root.addComponent<KitEnemyHealth>();
                        auto& gun = root.addComponent<KitEnemyAttack>();
                        gun.fireSound = art->fire;
                        if (Transform* muzzle = t.find(kMuzzle)) {
                            gun.muzzle = muzzle;
                            ParticleSettings flash;
                            flash.rate = 0.f;
                            flash.lifetime = {0.04f, 0.07f};
                            flash.speed = {0.5f, 1.5f};
                            flash.direction = kForward;
                            flash.coneAngle = 20.f;
                            flash.startSize = 0.28f;
                            flash.endSize = 0.1f;
                            flash.startColor = vec4(1.f, 0.86f, 0.45f, 1.f);
                            flash.endColor = vec4(1.f, 0.45f, 0.1f, 0.f);
                            flash.maxParticles = 24;
                            auto& fx = engine.createObject("MuzzleFlash", muzzle);
                            auto& particles = fx.addComponent<ParticleSystem>(flash, 7u + static_cast<uint32_t>(tier));
                            particles.additive = true;
                            gun.muzzleFlash = &particles;
                            auto& light = fx.addComponent<SceneLight>();
                            light.color = vec3(1.f, 0.75f, 0.4f);
                            light.intensity = 2.5f;
                            light.range = 6.f;
                            light.setEnabled(false);
                            gun.flashLight = &light;
                        }
                        root.addComponent<KitEnemyAI>();
                        auto& anim = root.addComponent<Animation>();
                        for (auto& clip : art->clips) anim.addClip(clip);
                        anim.play("idle");
                        auto& voice = root.addComponent<AudioSource>();
                        voice.spatialBlend = 1.f;
                        voice.minDistance = 2.f;
                        voice.maxDistance = 60.f;
                        applyKitEnemyTier(root, kitEnemyTier(tier));
                    }};
}

Template aidBoxTemplate() {
    struct Art {
        ModelPart model = healthBoxModel();
        ClipPtr pickup = gameSound("pickup"), fullHealth = gameSound("full_health");
    };
    return Template{"HealthAid", [art = std::make_shared<const Art>()](SceneObject& root) {
                        Engine& engine = root.engine();
                        root.setLayer(kLayerPickup);
                        spawnModelParts(engine, art->model, &root.transform());
                        // Wider than the case so that walking over it is enough.
                        auto& trigger = root.addComponent<BoxCollider>(vec3(1.1f, 1.4f, 1.1f), vec3(0.f, 0.7f, 0.f));
                        trigger.isTrigger = true;
                        auto& pickup = root.addComponent<KitAidPickup>();
                        pickup.amount = 50.f;
                        pickup.pickupSound = art->pickup;
                        pickup.fullHealthSound = art->fullHealth;
                        auto& glow = engine.createObject("Glow", &root.transform());
                        glow.transform().setLocalPosition(vec3(0.f, 0.8f, 0.f));
                        auto& light = glow.addComponent<SceneLight>();
                        light.color = vec3(0.5f, 1.f, 0.6f);
                        light.intensity = 0.8f;
                        light.range = 3.f;
                    }};
}

}  // namespace sp
