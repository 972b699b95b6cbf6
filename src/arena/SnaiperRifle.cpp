#include "arena/SnaiperRifle.h"

#include "arena/ArenaShot.h"
#include "arena/SnaiperRifle_AimControl.h"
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
// Drawing order of the camera while scoped, so the scope's view goes over everything else.
constexpr int kScopedDepth = 2;

}  // namespace

SnaiperRifle::SnaiperRifle() {
    exposeMethod("Aim", [this] { Aim(); });
    exposeMethod("AimOff", [this] { AimOff(); });
    exposeMethod("Reload", [this] { Reload(); });
}

void SnaiperRifle::setView(float fov, int depth) {
    if (SceneCamera* view = camera1->getComponent<SceneCamera>()) {
        view->fieldOfView = fov;
        view->depth = depth;
    }
}

void SnaiperRifle::Aim() {
    aim = true;
    setView(arena::kAimedFov, kScopedDepth);
    arena::setLook(engine(), camera1.get(), 3.f, 3.f, 3.f);
}

void SnaiperRifle::AimOff() {
    aim = false;
    setView(arena::kNormalFov, 0);
    arena::setLook(engine(), camera1.get(), 10.f, 10.f, 15.f);
}

void SnaiperRifle::Reload() { arena::refill(curAmmo, maxAmmo, inventoryAmmo); }

void SnaiperRifle::update() {
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    const Input& in = e.input();
    _ON_ = nameOf(_AimOn);
    _OFF_ = nameOf(_AimOff);
    _idle_ = nameOf(_Idle);
    _reload_ = nameOf(_Reload);
    _shoot_ = nameOf(_Shoot);
    Animation& anim = *Ref<Animation>(object().getComponent<Animation>());

    if (svumode == 0) anim.crossFade(_idle_);
    if (svumode == 4) {
        blaster->setActive(true);
        anim.crossFade(_reload_);
        svureload += dt;
        AimOff();
    }
    if (svumode == 4 && svureload >= anim.clipLength(_reload_)) {
        Reload();
        svumode = 0;
        svureload = 0.f;
    } else if (svumode == 5) {
        anim.play(_ON_, PlayMode::StopAll);
        svuAim += dt;
    }
    // Both scope clips are timed by one counter; each test keeps to its own state so clips of
    // unequal length cannot end a raise early or keep a lowering from finishing.
    if (svumode == 5 && svuAim >= anim.clipLength(_ON_)) {
        Aim();
        svuAim = 0.f;
        blaster->setActive(false);
    }
    if (svumode == 6) {
        anim.play(_OFF_, PlayMode::StopAll);
        svuAim += dt;
    }
    if (svumode == 6 && svuAim >= anim.clipLength(_OFF_)) {
        AimOff();
        svumode = 0;
        svuAim = 0.f;
        blaster->setActive(true);
    }

    if (!(_rateofSpeed > RateOfSpeed)) _rateofSpeed += dt;
    // The light's time runs out while scoped too, so a shot fired as the scope rose is not lit
    // again when it comes down.
    if (timeout < kLightSeconds) {
        timeout += dt;
        Light->range = aim ? 0.f : kLightRange;
    } else {
        Light->range = 0.f;
    }

    ParticleSystem* flash = MuzzleFlash->getComponent<ParticleSystem>();
    if (curAmmo >= 1 && svumode != 6 && in.getButtonDown("Attack") && _rateofSpeed > RateOfSpeed && svumode != 4) {
        // A scoped shot shows no light, now or when the scope comes down.
        if (!aim) timeout = 0.f;
        _rateofSpeed = 0.f;
        --curAmmo;
        ++shots_;
        if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Shoot, 1.f);
        anim.play(_shoot_, PlayMode::StopAll);
        SceneObject& cam = camera1.require();
        const vec3 dir = arena::shotDirection(e, cam.transform(), Accuracy);
        if (flash) flash->setEmitting(!aim);
        Hit = arena::fireShot(e, cam.transform().position(), dir, arena::RobotDamage::SniperRifle, metalHit, MetalSparks);
    } else if (flash) {
        flash->setEmitting(false);
    }

    if (in.getButtonDown("Reload") && inventoryAmmo >= 1 && curAmmo != maxAmmo) {
        if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Reloaded, 0.7f);
        svumode = 4;
    }
    if (in.getButtonDown("Aim") && !aim && svumode == 0) svumode = 5;
    if (in.getButtonDown("Aim") && aim) svumode = 6;
    if (auto* overlay = object().getComponent<SnaiperRifle_AimControl>()) overlay->setEnabled(aim);
}

void SnaiperRifle::onGUI() {
    if (ui::ScreenText* t = bulletGUI.get()) t->text = arena::ammoText(curAmmo, inventoryAmmo);
}

}  // namespace sp
