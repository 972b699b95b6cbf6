// The player's weapons: hand grenades and the four shop guns, each held in the first-person arms.
#include <algorithm>
#include <optional>

#include "content/prefabs/PlayerPrefab.h"
#include "content/prefabs/PlayerPrefab_internal.h"
#include "ids/GameIds.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp::prefab {
namespace {

// Where the right hand holds the weapons, seen from the eye.
const vec3 kHold(0.19f, -0.25f, 0.5f);

ParticleSettings muzzleSettings() {
    ParticleSettings s;
    s.rate = 0.f;
    s.loop = false;
    // Big and warm enough to read against a sunlit sand wall for the few frames it lives.
    s.lifetime = {0.06f, 0.1f};
    s.speed = {0.5f, 2.f};
    s.direction = kForward;
    s.coneAngle = 25.f;
    s.startSize = 0.22f;
    s.endSize = 0.06f;
    s.startColor = vec4(1.f, 0.75f, 0.25f, 1.f);
    s.endColor = vec4(1.f, 0.3f, 0.05f, 0.f);
    s.worldSpace = false;
    s.maxParticles = 40;
    return s;
}

ParticleSettings impactSettings() {
    ParticleSettings s;
    s.rate = 0.f;
    s.loop = false;
    s.lifetime = {0.2f, 0.5f};
    s.speed = {1.5f, 4.f};
    s.direction = kForward;  // turned onto the surface normal at each hit
    s.coneAngle = 55.f;
    s.gravity = vec3(0.f, -9.8f, 0.f);
    s.startSize = 0.06f;
    s.endSize = 0.01f;
    s.startColor = vec4(0.85f, 0.78f, 0.6f, 1.f);
    s.endColor = vec4(0.5f, 0.45f, 0.4f, 0.f);
    s.maxParticles = 120;
    return s;
}

struct Held {
    SceneObject* view;   // the arms and the model, placed at the hold
    SceneObject* model;  // the model alone
};

// Degrees under the line of sight each shop gun is held when aimed: enough that gun, hands and
// sleeves clear a man at 20 m aimed at mid-chest, the optics' housings included.
constexpr float kAimDrop[kKitGunCount] = {5.f, 5.f, 7.f, 10.f};

// The left hand reaches forward to a long gun's handguard. Held that way over a pistol or a
// grenade, hand and sleeve read as a rifle, so those hold it close instead.
constexpr vec3 kPistolSupport(-0.035f, -0.05f, 0.03f);  // cupped under the grip
constexpr vec3 kGrenadeSupport(-0.42f, -0.2f, 0.05f);   // low at the side, out of the way

// The arms with the model in the right hand, and the left hand where the weapon wants it.
Held heldModel(SceneObject& weapon, const ModelPart& model, std::optional<vec3> supportHand = std::nullopt) {
    SceneObject& holder = weapon.engine().createObject("View", &weapon.transform());
    holder.transform().setLocalPosition(kHold);
    SceneObject& arms = spawnModelParts(holder.engine(), playerArmsModel(), &holder.transform());
    if (supportHand)
        if (Transform* left = arms.transform().find("HandL")) left->setLocalPosition(*supportHand);
    return {&holder, &spawnModelParts(holder.engine(), model, &holder.transform())};
}

KitGun& buildGun(SceneObject& armoryObject, int index, AudioSource& audio, ParticleSystem& impact) {
    Engine& e = armoryObject.engine();
    const KitGunStats& stats = kitGunStats(index);
    SceneObject& o = e.createObject(concat("Gun", index), &armoryObject.transform());
    auto& gun = o.addComponent<KitGun>(stats);
    const ModelPart model = gunModel(index);
    SceneObject& view = *heldModel(o, model, index == 0 ? std::optional(kPistolSupport) : std::nullopt).view;
    gun.model = &view.transform();

    // The flash sits at the model's muzzle.
    const std::optional<mat4> muzzle = partMatrix(model, "Muzzle");
    SceneObject& flash = e.createObject("MuzzleFlash", &view.transform());
    flash.transform().setLocalPosition(muzzle ? vec3((*muzzle)[3]) : vec3(0.f, 0.08f, 0.4f));
    auto& particles = flash.addComponent<ParticleSystem>(muzzleSettings(), 11u + static_cast<uint32_t>(index));
    particles.additive = true;
    particles.setEmitting(false);
    auto& light = flash.addComponent<SceneLight>();
    light.color = vec3(1.f, 0.8f, 0.45f);
    light.intensity = 5.f;
    light.range = 8.f;

    if (const std::optional<mat4> sight = partMatrix(model, "Sight")) gun.sight = vec3((*sight)[3]);
    gun.aimDrop = kAimDrop[std::clamp(index, 0, kKitGunCount - 1)];
    gun.muzzleFlash = &particles;
    gun.flashTime = 0.07f;  // a few frames of light, seen at any frame rate
    gun.flashLight = &light;
    gun.impact = &impact;
    gun.audio = &audio;
    gun.shotClip = gameSound(stats.shotSound);
    gun.reloadClip = gameSound("reload");
    gun.emptyClip = gameSound("empty_click");
    gun.impactClip = gameSound("impact1");
    return gun;
}

}  // namespace

KitArmory& buildWeapons(SceneObject& camera, SceneObject& body) {
    Engine& e = camera.engine();
    SceneObject& o = e.createObject("Weapons", &camera.transform());
    auto& audio = o.addComponent<AudioSource>();
    auto& armory = o.addComponent<KitArmory>();
    armory.view = &camera.transform();
    armory.owner = &body.transform();
    armory.equipKey = ids::kEquipGuns;
    // Positions 1-4 are shop guns 0-3; the starter gun 0 is always owned.
    armory.owns = [&e](int position) {
        const int gun = position - 1;
        return gun <= 0 || e.prefs().getInt(ids::key(ids::kCarPrefix, gun)) == 1;
    };

    // Bullet impacts: world-space sparks and a thud, moved to each hit.
    SceneObject& impactObject = e.createObject("Impacts", &body.transform());
    auto& impact = impactObject.addComponent<ParticleSystem>(impactSettings(), 5);
    impact.setEmitting(false);
    auto& impactAudio = impactObject.addComponent<AudioSource>();
    impactAudio.spatialBlend = 1.f;

    SceneObject& nades = e.createObject("Grenades", &o.transform());
    auto& grenades = nades.addComponent<KitWeaponGrenades>();
    SceneObject* inHand = heldModel(nades, grenadeModel(), kGrenadeSupport).model;
    inHand->transform().setLocalPosition(vec3(-0.01f, 0.07f, 0.02f));  // in the palm, not the glove
    grenades.handModel = inHand;
    grenades.grenadeTemplate = playerGrenadeTemplate();
    grenades.throwClip = gameSound("grenade_throw");
    grenades.audio = &audio;
    armory.add(grenades);
    armory.grenades = &grenades;

    for (int i = 0; i < kKitGunCount; ++i) armory.add(buildGun(o, i, audio, impact));
    return armory;
}

}  // namespace sp::prefab
