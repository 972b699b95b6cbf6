// The arena's three weapons, held in the first-person arms under the camera: models, clips,
// sounds, muzzle flashes and lights, counters, and the switcher over them.
#include <optional>
#include <utility>
#include <vector>

#include "arena/Gun.h"
#include "arena/RocketLauncher.h"
#include "arena/SnaiperRifle.h"
#include "arena/SnaiperRifle_AimControl.h"
#include "arena/WeaponManager.h"
#include "content/art/Models.h"
#include "content/prefabs/ArenaPrefabs.h"
#include "content/prefabs/ArenaPrefabs_internal.h"
#include "content/prefabs/Assets.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"

namespace sp::arena_prefab {
namespace {

// Where the right hand holds each weapon, seen from the eye, and where an aimed rifle's sight sits.
const vec3 kRifleHold(0.19f, -0.25f, 0.5f);
// Aimed poses have x = 0, which puts the weapon on the camera's centre line; the hold poses sit
// 0.19 to 0.27 to the right. A change here moves the end of the aim clip, the start of its reverse
// and the aimed idle and recoil together.
const vec3 kRifleAimed(0.f, -0.16f, 0.46f);
const vec3 kSniperHold(0.2f, -0.26f, 0.45f);
const vec3 kSniperAimed(0.f, -0.2f, 0.3f);
const vec3 kLauncherHold(0.27f, -0.28f, 0.5f);
// Below the view, where a weapon is drawn from.
const vec3 kLowered(0.f, -0.35f, 0.f);

using Keys = std::vector<std::pair<float, vec3>>;

// A clip of the "View" holder: positions, and rotations as Euler degrees, at the given times.
ClipRef viewClip(const char* name, float length, WrapMode wrap, const Keys& at, const Keys& turn = {}) {
    // The keys address their target by the object name "View", so such a clip suits a weapon whose
    // holder still has that name. The sniper rifle renames its holder and builds its own clips.
    auto c = std::make_shared<AnimClip>(name, length, wrap);
    for (const auto& [t, p] : at) c->addPosition("View", t, p);
    for (const auto& [t, r] : turn) c->addRotation("View", t, fromEuler(r));
    // With no turn keys the clip still keys an upright rotation at both ends. A tilt left by a
    // reload or recoil that was cut short is thus replaced while this clip plays, instead of
    // staying on the weapon.
    if (turn.empty()) {
        c->addRotation("View", 0.f, quat(1.f, 0.f, 0.f, 0.f));
        c->addRotation("View", length, quat(1.f, 0.f, 0.f, 0.f));
    }
    return c;
}

ClipRef idle(const char* name, const vec3& hold) {
    return viewClip(name, 2.4f, WrapMode::Loop, {{0.f, hold}, {1.2f, hold + vec3(0.f, -0.006f, 0.f)}, {2.4f, hold}});
}
ClipRef recoil(const char* name, const vec3& hold, float kick, float length) {
    return viewClip(name, length, WrapMode::Once, {{0.f, hold}, {0.04f, hold - vec3(0.f, 0.f, kick)}, {length, hold}},
                    {{0.f, vec3(0.f)}, {0.04f, vec3(-kick * 60.f, 0.f, 0.f)}, {length, vec3(0.f)}});
}
ClipRef reload(const char* name, const vec3& hold, float length) {
    const vec3 low = hold + vec3(-0.04f, -0.12f, -0.05f);
    return viewClip(name, length, WrapMode::Once,
                    {{0.f, hold}, {length * 0.25f, low}, {length * 0.75f, low}, {length, hold}},
                    {{0.f, vec3(0.f)},
                     {length * 0.25f, vec3(20.f, 0.f, 35.f)},
                     {length * 0.75f, vec3(20.f, 0.f, 35.f)},
                     {length, vec3(0.f)}});
}
ClipRef move(const char* name, const vec3& from, const vec3& to, float length) {
    return viewClip(name, length, WrapMode::Once, {{0.f, from}, {length, to}});
}
ClipRef draw(const char* name, const vec3& hold) {
    return viewClip(name, 0.4f, WrapMode::Once, {{0.f, hold + kLowered}, {0.4f, hold}},
                    {{0.f, vec3(40.f, 0.f, 0.f)}, {0.4f, vec3(0.f)}});
}

// Plain pointers to what weapon() has put in the scene, so that each weapon's builder can wire
// them into its own script. Nothing here owns or frees them.
struct Parts {
    SceneObject* object = nullptr;
    SceneObject* view = nullptr;
    SceneObject* flash = nullptr;
    SceneLight* light = nullptr;
    ui::ScreenText* counter = nullptr;
    Animation* anim = nullptr;
};

ParticleSettings muzzle(float size) {
    ParticleSettings s;
    // At 60 frames a second one frame gives about 12 particles (700 / 60). The cap of 30 is
    // reached by a frame of about 43 ms, so a slow frame can't flood the flash.
    s.rate = 700.f;  // it emits for the one frame of a shot
    s.lifetime = {0.03f, 0.06f};
    s.speed = {1.f, 3.f};
    s.direction = kForward;
    s.coneAngle = 20.f;
    s.startSize = size;
    s.endSize = size * 0.25f;
    s.startColor = vec4(1.f, 0.85f, 0.4f, 1.f);
    s.endColor = vec4(1.f, 0.4f, 0.1f, 0.f);
    // Particles stay in the muzzle's own space, so the flash follows the weapon when the player
    // turns or the recoil clip moves it.
    s.worldSpace = false;
    s.maxParticles = 30;
    return s;
}

// The weapon object named `name` under the holder: arms and model under "View", a flash and light
// at the model's muzzle, an audio source, an Animation and a counter shown while the weapon is.
Parts weapon(SceneObject& holder, const char* name, const ModelPart& model, const vec3& hold, float flashSize) {
    Engine& e = holder.engine();
    Parts p;
    p.object = &e.createObject(name, &holder.transform());
    p.view = &e.createObject("View", &p.object->transform());
    p.view->transform().setLocalPosition(hold);
    spawnModelParts(e, playerArmsModel(), &p.view->transform());
    spawnModelParts(e, model, &p.view->transform());

    const std::optional<mat4> tip = partMatrix(model, "Muzzle");
    p.flash = &e.createObject("MuzzleFlash", &p.view->transform());
    p.flash->transform().setLocalPosition(tip ? vec3((*tip)[3]) : vec3(0.f, 0.08f, 0.6f));
    auto& particles = p.flash->addComponent<ParticleSystem>(muzzle(flashSize), 53u);
    particles.additive = true;
    particles.setEmitting(false);
    SceneObject& lightObject = e.createObject("Light", &p.flash->transform());
    p.light = &lightObject.addComponent<SceneLight>();
    p.light->color = vec3(1.f, 0.8f, 0.45f);
    p.light->intensity = 2.5f;
    p.light->range = 0.f;

    p.object->addComponent<AudioSource>();
    p.anim = &p.object->addComponent<Animation>();
    SceneObject& counter = e.createObject("bulletGUI", &p.object->transform());
    p.counter = &counter.addComponent<ui::ScreenText>();
    p.counter->anchor = vec2(1.f, 0.f);
    p.counter->scaleWithScreen = true;
    p.counter->pixelOffset = vec2(-36.f, 176.f);
    p.counter->alignment = ui::TextAnchor::UpperRight;
    p.counter->fontSize = 44.f;
    p.counter->bold = true;
    p.counter->color = vec4(1.f, 0.82f, 0.35f, 1.f);
    return p;
}

void add(Animation& a, std::initializer_list<ClipRef> clips) {
    for (const ClipRef& c : clips) a.addClip(c);
}

Gun& assaultRifle(SceneObject& holder, SceneObject& camera) {
    Parts p = weapon(holder, "weapon1", assaultRifleModel(), kRifleHold, 0.14f);
    auto& g = p.object->addComponent<Gun>();
    g.camera1 = &camera;
    g.metalHit = arenaMetalHitTemplate();
    g.MetalSparks = arenaMetalSparksTemplate();
    g.MuzzleFlash = p.flash;
    g.Light = p.light;
    g.RateOfSpeed = 0.12f;
    g.curAmmo = 30;
    g.maxAmmo = 30;
    g.inventoryAmmo = 120;
    g.Shoot = gameSound("shot_assault");
    g.Reloaded = gameSound("reload");
    g.Accuracy = 0.012f;
    g.bulletGUI = p.counter;
    g._Idle = idle("AR_Idle", kRifleHold);
    g._Reload = reload("AR_Reload", kRifleHold, 1.6f);
    // The recoil lasts 0.12 s, the same number as RateOfSpeed above; look at both when changing
    // either.
    g._Shoot = recoil("AR_Shoot", kRifleHold, 0.03f, 0.12f);
    // The two aim clips are mirror images, so each ends where the other starts, and AimOn ends at
    // the pose of AR_AimIdle.
    g._AimOn = move("AR_AimOn", kRifleHold, kRifleAimed, 0.22f);
    g._AimOff = move("AR_AimOff", kRifleAimed, kRifleHold, 0.22f);
    // Half the kick of the shot from the hold: 0.015 back and 0.9 degrees of pitch.
    g._AimShoot = recoil("AR_AimShoot", kRifleAimed, 0.015f, 0.1f);
    g._AimIdle = idle("AR_AimIdle", kRifleAimed);
    // Each clip goes both into a field of the script and into the Animation. A new clip must be
    // added in both places, or the Animation will not hold it.
    add(*p.anim, {g._Idle, g._Reload, g._Shoot, g._AimOn, g._AimOff, g._AimShoot, g._AimIdle,
                  draw(WeaponManager::kDrawClips[0], kRifleHold)});
    return g;
}

std::shared_ptr<const Image> blackPicture() { return std::make_shared<const Image>(1, 1, vec4(0.f, 0.f, 0.f, 1.f)); }

SnaiperRifle& sniperRifle(SceneObject& holder, SceneObject& camera) {
    Parts p = weapon(holder, "weapon2", sniperRifleModel(), kSniperHold, 0.18f);
    // The scope hides the held model when it comes up.
    p.view->setName("blaster");
    auto& s = p.object->addComponent<SnaiperRifle>();
    s.camera1 = &camera;
    s.metalHit = arenaMetalHitTemplate();
    s.MetalSparks = arenaMetalSparksTemplate();
    s.MuzzleFlash = p.flash;
    s.Light = p.light;
    s.RateOfSpeed = 1.1f;
    s.curAmmo = 5;
    s.maxAmmo = 5;
    s.inventoryAmmo = 20;
    s.Shoot = gameSound("shot_sniper");
    s.Reloaded = gameSound("reload");
    s.Accuracy = 0.002f;
    s.bulletGUI = p.counter;
    s.blaster = p.view;
    // The clips move "blaster", the model holder.
    auto clip = [](const char* name, float length, WrapMode wrap, const Keys& at, const Keys& turn) {
        auto c = std::make_shared<AnimClip>(name, length, wrap);
        for (const auto& [t, v] : at) c->addPosition("blaster", t, v);
        for (const auto& [t, r] : turn) c->addRotation("blaster", t, fromEuler(r));
        return ClipRef(c);
    };
    const Keys still{{0.f, vec3(0.f)}};
    const vec3 low = kSniperHold + vec3(-0.04f, -0.12f, -0.05f);
    s._Idle = clip("SR_Idle", 2.4f, WrapMode::Loop,
                   {{0.f, kSniperHold}, {1.2f, kSniperHold + vec3(0.f, -0.006f, 0.f)}, {2.4f, kSniperHold}}, still);
    s._Reload = clip("SR_Reload", 2.f, WrapMode::Once, {{0.f, kSniperHold}, {0.5f, low}, {1.5f, low}, {2.f, kSniperHold}},
                     {{0.f, vec3(0.f)}, {0.5f, vec3(15.f, 0.f, 30.f)}, {1.5f, vec3(15.f, 0.f, 30.f)}, {2.f, vec3(0.f)}});
    s._Shoot = clip("SR_Shoot", 0.5f, WrapMode::Once,
                    {{0.f, kSniperHold}, {0.05f, kSniperHold - vec3(0.f, 0.f, 0.06f)}, {0.5f, kSniperHold}},
                    {{0.f, vec3(0.f)}, {0.05f, vec3(-6.f, 0.f, 0.f)}, {0.5f, vec3(0.f)}});
    // Scope up and down take the same time: one counter times both.
    s._AimOn = clip("SR_AimOn", 0.3f, WrapMode::Once, {{0.f, kSniperHold}, {0.3f, kSniperAimed}}, still);
    s._AimOff = clip("SR_AimOff", 0.3f, WrapMode::Once, {{0.f, kSniperAimed}, {0.3f, kSniperHold}}, still);
    auto drawClip = std::make_shared<AnimClip>(WeaponManager::kDrawClips[1], 0.4f, WrapMode::Once);
    drawClip->addPosition("blaster", 0.f, kSniperHold + kLowered);
    drawClip->addPosition("blaster", 0.4f, kSniperHold);
    add(*p.anim, {s._Idle, s._Reload, s._Shoot, s._AimOn, s._AimOff, drawClip});

    auto& scope = p.object->addComponent<SnaiperRifle_AimControl>();
    scope.CrossFire = gameSprite("sniper_scope").image;
    scope.CrossFireBlack = blackPicture();
    scope.setEnabled(false);
    return s;
}

RocketLauncher& rocketLauncher(SceneObject& holder) {
    const ModelPart model = rocketLauncherModel();
    Parts p = weapon(holder, "weapon3", model, kLauncherHold, 0.3f);
    auto& r = p.object->addComponent<RocketLauncher>();
    r._RocketLauncher = p.object;
    // The mount hangs off the launcher object, not the animated holder, so a mounted rocket keeps
    // still while the tube moves.
    const std::optional<mat4> at = partMatrix(model, "RocketMount");
    SceneObject& mountPoint = holder.engine().createObject("RocketRespawn", &p.object->transform());
    // The part's position is measured from the model holder, which this object does not hang
    // under, so the hold offset is added by hand. With the fallback point the mount lands at
    // (0.27, -0.18, 0.8).
    mountPoint.transform().setLocalPosition(kLauncherHold + (at ? vec3((*at)[3]) : vec3(0.f, 0.1f, 0.3f)));
    r.RocketRespawn = &mountPoint;
    r.rocket = arenaRocketTemplate();
    r.Reloaded = gameSound("reload");
    r.Shoot = gameSound("shot_rocket");
    r.RateOfSpeed = 0.8f;
    r.curAmmo = 4;
    r.maxAmmo = 4;
    r.inventoryAmmo = 12;
    r.bulletGUI = p.counter;
    r._Idle = idle("RL_Idle", kLauncherHold);
    r._Reload = reload("RL_Reload", kLauncherHold, 2.2f);
    r._Shoot = recoil("RL_Shoot", kLauncherHold, 0.08f, 0.35f);
    add(*p.anim, {r._Idle, r._Reload, r._Shoot, draw(WeaponManager::kDrawClips[2], kLauncherHold)});
    // The light and flash of a launch belong to the rocket's own trail.
    return r;
}

}  // namespace

// The camera and the HUD must exist already, with the HUD's named children in place. The weapons
// are built before the switcher, because it is wired from the pointers they leave in out.
void buildWeapons(SceneObject& camera, SceneObject& hud, ArenaPlayer& out) {
    Engine& e = camera.engine();
    SceneObject& holder = e.createObject("weapons", &camera.transform());
    out.weapons = &holder;
    out.gun = &assaultRifle(holder, camera);
    out.sniper = &sniperRifle(holder, camera);
    out.launcher = &rocketLauncher(holder);

    // Created without a parent, so hiding the "weapons" holder does not hide the switcher with it.
    SceneObject& switcher = e.createObject("WeaponManager");
    auto& m = switcher.addComponent<WeaponManager>();
    // Weapons count from 1 here, so play starts with the assault rifle.
    m.current_Weapon = 1;
    m.weapon1 = &out.gun->object();
    m.weapon2 = &out.sniper->object();
    m.weapon3 = &out.launcher->object();
    m.rocket_launcher = out.launcher;
    m.gun = out.gun;
    m.snaiper_rifle = out.sniper;
    // Each HUD piece is looked up by name. A name the HUD lacks leaves its field untouched, with
    // no message, so renaming a HUD object means changing it here too.
    for (auto [field, name] : {std::pair{&m.hptexture, "hptexture"},
                               {&m.pattexture, "pattexture"},
                               {&m.grentexture, "grentexture"},
                               {&m.hptext, "hptext"},
                               {&m.pattext, "pattext"},
                               {&m.grentext, "grentext"}})
        if (Transform* t = hud.transform().find(name)) *field = &t->object();
    out.manager = &m;
}

}  // namespace sp::arena_prefab
