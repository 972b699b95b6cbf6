#include "arena/Gun.h"

#include "arena/ArenaShot.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"

namespace sp {
namespace {

std::string nameOf(const ClipRef& c) { return c ? c->name() : std::string(); }

constexpr float kLightRange = 15.f;
constexpr float kLightSeconds = 0.1f;

}  // namespace

Gun::Gun() {
    exposeMethod("Reload", [this] { Reload(); });
}

void Gun::Reload() { arena::refill(curAmmo, maxAmmo, inventoryAmmo); }

// The aim requests 1 and 2 last for one call: 1 plays the raise and becomes 3, 2 plays the
// lowering and becomes 0. Mode 4 stays until update() sees the reload time run out.
void Gun::stateStep(Animation& anim, float dt) {
    if (svumode == 0) anim.crossFade(_idle_);
    if (svumode == 3) {
        anim.crossFade(_aimidle_);
    } else if (svumode == 2) {
        anim.play(_aimoff_);
        svumode = 0;
    } else if (svumode == 1) {
        anim.play(_aimon_);
        svumode = 3;
        anim.crossFade(_aimidle_);
    }
    if (svumode == 4) {
        anim.crossFade(_reload_);
        svureload += dt;
    }
}

void Gun::update() {
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    const Input& in = e.input();
    _idle_ = nameOf(_Idle);
    _reload_ = nameOf(_Reload);
    _shoot_ = nameOf(_Shoot);
    _aimon_ = nameOf(_AimOn);
    _aimidle_ = nameOf(_AimIdle);
    _aimoff_ = nameOf(_AimOff);
    _aimshoot_ = nameOf(_AimShoot);
    Animation& anim = *Ref<Animation>(object().getComponent<Animation>());

    stateStep(anim, dt);
    if (svureload >= anim.clipLength(_reload_) && svumode == 4) {
        Reload();
        svumode = 0;
        svureload = 0.f;
    }
    if (!(_rateofSpeed > RateOfSpeed)) _rateofSpeed += dt;
    if (timeout < kLightSeconds) {
        timeout += dt;
        Light->range = kLightRange;
    } else {
        Light->range = 0.f;
    }

    SceneObject& cam = camera1.require();
    SceneCamera* view = cam.getComponent<SceneCamera>();
    if (in.getButtonDown("Aim") && svumode == 0 && !aim) {
        svumode = 1;
        if (view) view->fieldOfView = arena::kAimedFov;
        aim = true;
        arena::setLook(e, &cam, 3.f, 3.f, 3.f);
    } else if (in.getButtonDown("Aim") && aim) {
        svumode = 2;
        if (view) view->fieldOfView = arena::kNormalFov;
        aim = false;
        arena::setLook(e, &cam, 10.f, 10.f, 15.f);
    }

    ParticleSystem* flash = MuzzleFlash->getComponent<ParticleSystem>();
    if (_rateofSpeed > RateOfSpeed && in.getButtonDown("Attack") && (svumode == 0 || svumode == 3) && curAmmo > 0) {
        fire(anim);
        if (flash) flash->setEmitting(true);
        Hit = arena::fireShot(e, cam.transform().position(), arena::shotDirection(e, cam.transform(), Accuracy),
                              arena::RobotDamage::Gun, metalHit, MetalSparks);
    } else if (flash) {
        flash->setEmitting(false);
    }

    if (in.getButtonDown("Reload") && inventoryAmmo >= 1 && curAmmo != maxAmmo) {
        if (view) view->fieldOfView = arena::kNormalFov;
        aim = false;
        if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Reloaded, 0.7f);
        svumode = 4;
        arena::setLook(e, &cam, 10.f, 10.f, 15.f);
    }
}

void Gun::fire(Animation& anim) {
    // Zero restarts the light's countdown; the light itself is raised by the next update, which
    // tests this timer before it handles firing.
    timeout = 0.f;
    if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Shoot, 1.f);
    anim.play(aim ? _aimshoot_ : _shoot_);
    _rateofSpeed = 0.f;
    --curAmmo;
    ++shots_;
}

void Gun::onGUI() {
    if (ui::ScreenText* t = bulletGUI.get()) t->text = arena::ammoText(curAmmo, inventoryAmmo);
}

}  // namespace sp
