#include "content/prefabs/PlayerPrefab.h"

#include "content/art/PictureBank.h"
#include "content/prefabs/PlayerPrefab_internal.h"
#include "content/sounds/SoundBank.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/camera/CameraEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitAimAssist.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitPlayerMotor.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {


namespace {

// The collider and the character controller share these sizes. Half of kHeight is
// kPlayerCentreHeight in the header (1.8 / 2 = 0.9), so change both together or the feet will sink
// or hover.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;

ParticleSettings burstSettings() {
    ParticleSettings s;
    s.rate = 0.f;
    s.loop = false;
    s.lifetime = {0.5f, 1.3f};
    s.speed = {2.f, 9.f};
    s.direction = kUp;
    s.coneAngle = 90.f;
    s.spawnRadius = 0.3f;
    s.gravity = vec3(0.f, -4.f, 0.f);
    s.drag = 1.5f;
    s.startSize = 0.7f;
    s.endSize = 1.6f;
    s.startColor = vec4(0.95f, 0.55f, 0.2f, 0.9f);
    s.endColor = vec4(0.2f, 0.18f, 0.16f, 0.f);
    s.maxParticles = 120;
    return s;
}

// Made with the template, so a throw only places parts and clips that are already there.
struct GrenadeArt {
    ModelPart model = grenadeModel();
    ClipPtr explosion = gameSound("explosion2"), bounce = gameSound("grenade_bounce");
};

void buildGrenade(SceneObject& root, const GrenadeArt& art) {
    Engine& e = root.engine();
    root.setLayer(kLayerIgnoreRaycast);  // bullets pass through grenades in flight
    auto& sphere = root.addComponent<SphereCollider>(0.06f);
    sphere.material.bounciness = 0.45f;
    sphere.material.staticFriction = sphere.material.dynamicFriction = 0.7f;
    auto& rb = root.addComponent<Rigidbody>();
    rb.mass = 0.4f;
    rb.drag = 0.1f;
    rb.angularDrag = 1.5f;
    auto& audio = root.addComponent<AudioSource>();
    audio.spatialBlend = 1.f;
    audio.maxDistance = 80.f;
    SceneObject& model = spawnModelParts(root.engine(), art.model, &root.transform());

    SceneObject& fx = e.createObject("Burst", &root.transform());
    auto& particles = fx.addComponent<ParticleSystem>(burstSettings(), 7);
    particles.setEmitting(false);
    particles.additive = true;
    auto& light = fx.addComponent<SceneLight>();
    light.color = vec3(1.f, 0.7f, 0.35f);
    light.intensity = 4.f;
    light.range = 14.f;

    auto& g = root.addComponent<KitGrenade>();
    g.audio = &audio;
    g.model = &model;
    g.burstParticles = &particles;
    g.flash = &light;
    g.explosionClip = art.explosion;
    g.bounceClip = art.bounce;
}

}  // namespace

Template playerGrenadeTemplate() {
    return Template{"Grenade",
                    [art = std::make_shared<const GrenadeArt>()](SceneObject& root) { buildGrenade(root, *art); }};
}

void buildPlayer(SceneObject& root, const PlayerPrefabOptions& options) {
    Engine& e = root.engine();
    root.setTag("Player");
    root.setLayer(kLayerPlayer);
    root.addComponent<CapsuleCollider>(kRadius, kHeight);
    auto& cc = root.addComponent<CharacterController>();
    cc.radius = kRadius;
    cc.height = kHeight;
    auto& player = root.addComponent<KitPlayer>();
    player.healClip = gameSound("pickup");
    auto& motor = root.addComponent<KitPlayerMotor>();
    motor.footstepClip = gameSound("footstep");
    root.addComponent<AudioSource>();

    SceneObject& cam = e.createObject("MainCamera", &root.transform());
    cam.setTag("MainCamera");
    auto& rig = cam.addComponent<KitCameraRig>();
    // The rig lives on the camera but is told which object is the body; its eyeHeight then sets
    // the camera's height above the root, which is the capsule's centre and not the feet.
    rig.setPlayer(&root);
    cam.transform().setLocalPosition(vec3(0.f, rig.eyeHeight, 0.f));
    auto& camera = cam.addComponent<SceneCamera>();
    camera.fieldOfView = 60.f;
    camera.nearPlane = 0.05f;
    cam.addComponent<AudioListener>();
    // The look input hands touch look to the axes before the look turns by them.
    auto& look = cam.addComponent<KitLookInput>();
    auto& turn = cam.addComponent<LookSensitivity>();
    // Sideways look turns the whole body, so walking direction and camera stay in line.
    turn.yawTarget = &root.transform();
    cam.addComponent<CameraShakeReceiver>();
    cam.addComponent<CameraBlur>().setEnabled(false);
    cam.addComponent<KitAimAssist>().look = &look;

    KitArmory& armory = prefab::buildWeapons(cam, root);
    // Without the HUD there are no touch controls either, since buildHud makes them.
    if (options.hud) prefab::buildHud(root, player, armory, look, options);
}

Template playerTemplate(const PlayerPrefabOptions& options) {
    // Options are captured by value, so the template may outlive the caller's copy. No feet offset
    // is added here, unlike in placePlayer: the position given to the root is the capsule's
    // centre.
    return Template{"Player", [options](SceneObject& root) { buildPlayer(root, options); }};
}

SceneObject& placePlayer(Engine& engine, const vec3& feet, float yawDegrees, const PlayerPrefabOptions& options) {
    // Only a warning: the player is still built and returned.
    if (!PhysicsSystem::of(engine))
        logWarning("placePlayer: the scene has no physics; the player will not walk or shoot");
    SceneObject& root = engine.createObject("Player");
    // Stays inactive until it is wired and placed, so that no component starts up half built or at
    // the origin.
    root.setActive(false);
    buildPlayer(root, options);
    // Feet at (2, 0, 5) put the root at (2, 0.9, 5).
    root.transform().setPosition(feet + kUp * kPlayerCentreHeight);
    root.transform().setEulerAngles(vec3(0.f, yawDegrees, 0.f));
    root.setActive(true);
    return root;
}

}  // namespace sp
