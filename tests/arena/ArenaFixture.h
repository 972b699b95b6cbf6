// A fresh engine with the servers the arena stands on, an arena player (body and camera, each with
// its look), and weapons built on plain parts with clips of known lengths.
#pragma once

#include <memory>
#include <string>

#include "actors/Robot_Destroy.h"
#include "arena/Gun.h"
#include "arena/Health.h"
#include "arena/Health_BlackTexture.h"
#include "arena/Rocket.h"
#include "arena/RocketLauncher.h"
#include "arena/SnaiperRifle.h"
#include "arena/SnaiperRifle_AimControl.h"
#include "arena/WeaponManager.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/camera/CameraEffects.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/gui/ImmediateGui.h"
#include "support/EngineFixture.h"

namespace sp::test {

/// Clip lengths of the test weapons, seconds.
inline constexpr float kReloadClip = 0.5f;
// Used for both the sniper's aim-on and aim-off clips, so going into and out of the scope take
// equally long.
inline constexpr float kScopeClip = 0.2f;

class ArenaFixture : public EngineFixture {
protected:
    ArenaFixture() : physics(engine.addSystem<PhysicsSystem>(engine)) {
        engine.addSystem<AudioSystem>(engine, false);
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<AnimationSystem>();
        gui = &engine.addSystem<ImmediateGui>(engine);
        makePlayer();
    }

    static ClipRef clip(const std::string& name, float length) { return std::make_shared<AnimClip>(name, length); }

    /// The body at the origin (feet at y -0.9) looking along +Z, the camera at its centre.
    void makePlayer() {
        body = &engine.createObject("Player");
        body->setTag("Player");
        body->setLayer(kLayerPlayer);
        // The capsule is 1.8 high and centred on the object, which puts the feet at -0.9.
        body->addComponent<CapsuleCollider>(0.4f, 1.8f);
        bodyLook = &body->addComponent<LookSensitivity>();
        // Turning is split: the body takes only the horizontal look and the camera only the
        // vertical. As a child of the body, the camera gets both, and so do the weapons under it.
        bodyLook->axes = LookAxes::Horizontal;
        cam = &engine.createObject("MainCamera", &body->transform());
        cam->setTag("MainCamera");
        view = &cam->addComponent<SceneCamera>();
        camLook = &cam->addComponent<LookSensitivity>();
        camLook->axes = LookAxes::Vertical;
    }

    // Pointers to the parts of one weapon so that a test can inspect them. Nothing here owns them.
    struct WeaponBits {
        SceneObject* object;
        Animation* anim;
        ParticleSystem* flash;
        SceneLight* light;
        ui::ScreenText* counter;
    };
    // Builds the parts the weapons have in common under the camera, and leaves it to the caller to
    // add the weapon component and connect the fields.
    WeaponBits weaponObject(const std::string& name) {
        SceneObject& o = engine.createObject(name, &cam->transform());
        auto& anim = o.addComponent<Animation>();
        o.addComponent<AudioSource>();
        SceneObject& f = engine.createObject("MuzzleFlash", &o.transform());
        auto& flash = f.addComponent<ParticleSystem>();
        // Off from the start, so a flash found emitting later was switched on by something during
        // the test.
        flash.setEmitting(false);
        auto& light = engine.createObject("Light", &o.transform()).addComponent<SceneLight>();
        auto& counter = engine.createObject("bulletGUI", &o.transform()).addComponent<ui::ScreenText>();
        return {&o, &anim, &flash, &light, &counter};
    }

    Gun& addGun() {
        WeaponBits w = weaponObject("weapon1");
        // Kept so that tests can reach the gun's light, flash and counter after this returns. A
        // second call would overwrite it with the newer gun's parts.
        gunBits = w;
        auto& g = w.object->addComponent<Gun>();
        g.camera1 = cam;
        g.MuzzleFlash = &w.flash->object();
        g.Light = w.light;
        g.bulletGUI = w.counter;
        g._Idle = clip("idle", 1.f);
        g._Reload = clip("reload", kReloadClip);
        g._Shoot = clip("shoot", 0.1f);
        g._AimOn = clip("aimon", 0.2f);
        g._AimOff = clip("aimoff", 0.2f);
        g._AimShoot = clip("aimshoot", 0.1f);
        g._AimIdle = clip("aimidle", 1.f);
        for (const ClipRef& c : {g._Idle, g._Reload, g._Shoot, g._AimOn, g._AimOff, g._AimShoot, g._AimIdle})
            w.anim->addClip(c);
        // Unlike the others, this clip has no field on the gun; it can only be found by its name
        // in the animation, so the name has to match exactly.
        w.anim->addClip(clip("Gun_On", 0.3f));
        return g;
    }

    SnaiperRifle& addSniper() {
        WeaponBits w = weaponObject("weapon2");
        sniperBits = w;
        auto& s = w.object->addComponent<SnaiperRifle>();
        s.camera1 = cam;
        s.MuzzleFlash = &w.flash->object();
        s.Light = w.light;
        s.bulletGUI = w.counter;
        s.blaster = &engine.createObject("blaster", &w.object->transform());
        s._Idle = clip("s_idle", 1.f);
        s._Reload = clip("s_reload", kReloadClip);
        s._Shoot = clip("s_shoot", 0.1f);
        s._AimOn = clip("s_on", kScopeClip);
        s._AimOff = clip("s_off", kScopeClip);
        for (const ClipRef& c : {s._Idle, s._Reload, s._Shoot, s._AimOn, s._AimOff}) w.anim->addClip(c);
        w.anim->addClip(clip("SniperRifle_On", 0.3f));
        // Added switched off, so aim control does nothing until something enables it.
        w.object->addComponent<SnaiperRifle_AimControl>().setEnabled(false);
        return s;
    }

    /// A launcher whose rockets fly along +Z from just ahead of the camera.
    RocketLauncher& addLauncher(float speed = 20.f, int scatter = 0) {
        WeaponBits w = weaponObject("weapon3");
        auto& r = w.object->addComponent<RocketLauncher>();
        r._RocketLauncher = w.object;
        SceneObject& mount = engine.createObject("RocketRespawn", &w.object->transform());
        // One unit ahead of the weapon along its own forward axis, so rockets start in front of
        // the camera and not inside the player's capsule, which has a radius of 0.4.
        mount.transform().setLocalPosition(vec3(0.f, 0.f, 1.f));
        r.RocketRespawn = &mount;
        r.bulletGUI = w.counter;
        r._Idle = clip("r_idle", 1.f);
        r._Reload = clip("r_reload", kReloadClip);
        r._Shoot = clip("r_shoot", 0.2f);
        for (const ClipRef& c : {r._Idle, r._Reload, r._Shoot}) w.anim->addClip(c);
        w.anim->addClip(clip("RocketLauncher_On", 0.3f));
        // The builder runs later, once for each rocket made. It therefore copies speed and
        // scatter, but it holds the fixture by pointer, so the fixture must still exist when a
        // rocket is built.
        r.rocket = Template{"rocket", [this, speed, scatter](SceneObject& root) {
                                root.setLayer(kLayerIgnoreRaycast);
                                auto& rocket = root.addComponent<Rocket>();
                                rocket.Speed = speed;
                                rocket.Scatter = scatter;
                                rocket.physicExplosion = marker("Blast");
                                rocket.graphicExplosion = marker("Burst");
                                // Both children are built the same way; the conditional below
                                // picks which field receives the pointer, Smoke for the first and
                                // Fire for the second.
                                for (const char* n : {"Smoke", "Fire"}) {
                                    SceneObject& t = engine.createObject(n, &root.transform());
                                    t.addComponent<ParticleSystem>();
                                    (std::string(n) == "Smoke" ? rocket.Smoke : rocket.Fire) = &t;
                                }
                            }};
        return r;
    }

    /// An empty template whose copies are easy to count.
    static Template marker(const std::string& name) {
        return Template{name, [](SceneObject&) {}};
    }
    // Objects already marked for destruction can still be in the engine's list, so they are
    // skipped. The count is right even on the frame in which something was destroyed.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (SceneObject* o : engine.objects())
            if (o->name() == name && !o->destroyRequested()) ++n;
        return n;
    }

    /// A wall across +Z at distance z, with the given static friction.
    SceneObject& wall(float z, float friction = 0.6f, const std::string& name = "Wall") {
        SceneObject& w = engine.createObject(name);
        // The position is the centre of a box 0.5 deep, so the near face is 0.25 closer: a wall at
        // 10 is hit at 9.75.
        w.transform().setPosition(vec3(0.f, 0.f, z));
        w.addComponent<BoxCollider>(vec3(10.f, 10.f, 0.5f)).material.staticFriction = friction;
        return w;
    }

    /// A robot straight ahead with its hit box tagged "Robot".
    Robot_Destroy& robotAhead(float z, float health = 100.f) {
        SceneObject& root = engine.createObject("BossRobot");
        root.setTag("Robot");
        root.transform().setPosition(vec3(0.f, 0.f, z));
        // The box is 2 deep and 6 high around the root. A robot at 10 is therefore hit at 9, and a
        // shot along y 0 meets the middle of the box.
        root.addComponent<BoxCollider>(vec3(4.f, 6.f, 2.f));
        auto& r = root.addComponent<Robot_Destroy>();
        r.Robot_health = health;
        r.robot_health = &engine.createObject("Label", &root.transform()).addComponent<TextLabel3D>();
        return r;
    }

    void queue(InputEvent::Kind kind, const std::string& name) {
        InputEvent e{kind};
        e.name = name;
        engine.input().queue(e);
    }
    /// Presses the named button for one frame of dt and lets it go for the next.
    void press(const std::string& button, double dt = 1.0 / 60.0) {
        queue(InputEvent::Kind::ButtonDown, button);
        step(1, dt);
        // Only queued, not stepped: the button stays down until the caller runs another frame. If
        // press is called again straight away, the release and the new press land in the same
        // frame.
        queue(InputEvent::Kind::ButtonUp, button);
    }
    // Same timing as press, but it sends a key by name instead of a mapped button.
    void pressKey(const std::string& key, double dt = 1.0 / 60.0) {
        queue(InputEvent::Kind::KeyDown, key);
        step(1, dt);
        queue(InputEvent::Kind::KeyUp, key);
    }
    // Runs one frame itself, and needs no release because a scroll is a single change and not a
    // held state.
    void scroll(float d) {
        InputEvent e{InputEvent::Kind::Scroll};
        e.value = vec2(0.f, d);
        engine.input().queue(e);
        step();
    }

    PhysicsSystem& physics;
    ImmediateGui* gui = nullptr;
    SceneObject* body = nullptr;
    SceneObject* cam = nullptr;
    SceneCamera* view = nullptr;
    LookSensitivity* bodyLook = nullptr;
    LookSensitivity* camLook = nullptr;
    // The pointers inside are null until addGun or addSniper fills them. The launcher's parts are
    // not kept here.
    WeaponBits gunBits{}, sniperBits{};
};

}  // namespace sp::test
