#include "arena/RocketLauncher.h"

#include "arena/ArenaShot.h"
#include "arena/Rocket.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/ScreenElements.h"

namespace sp {
namespace {
std::string nameOf(const ClipRef& c) { return c ? c->name() : std::string(); }
}  // namespace

RocketLauncher::RocketLauncher() {
    exposeMethod("Shot", [this] { Shot(); });
    exposeMethod("Reload_", [this] { Reload_(); });
    exposeMethod("Reload", [this] { Reload(); });
}

Rocket* RocketLauncher::mounted() const {
    // The mounted rocket is not stored but found by name among the direct children. One already
    // marked for destruction is passed over, so it does not block a new mount.
    for (Transform* c : transform().children())
        if (c->object().name() == kMountedName && !c->object().destroyRequested())
            if (Rocket* r = c->object().getComponent<Rocket>()) return r;
    return nullptr;
}

void RocketLauncher::mount() {
    const Transform& at = RocketRespawn->transform();
    Engine& e = engine();
    if (SceneObject* r = e.instantiate(rocket, at.position(), at.rotation()))
        r->transform().setParent(&_RocketLauncher->transform(), true);
}

void RocketLauncher::Reload_() {
    if (curAmmo >= 1) mount();
}

void RocketLauncher::Reload() { arena::refill(curAmmo, maxAmmo, inventoryAmmo); }

void RocketLauncher::start() { mount(); }

void RocketLauncher::Shot() {
    if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Shoot, 1.f);
    if (Animation* anim = object().getComponent<Animation>()) anim->play(_shoot_);
    if (Rocket* r = mounted()) {
        r->Activate = true;
        // Once detached, the rocket no longer follows the launcher and mounted() no longer finds
        // it.
        r->transform().setParent(nullptr, true);
    } else {
        engine().reportOnce(concat("launcher:empty:", object().name()),
                            concat("RocketLauncher on '", object().name(), "': no mounted rocket to launch"));
    }
    // Order matters: firing the last round brings the count from 1 to 0, so Reload_ mounts nothing
    // and the mount stays empty until a reload ends.
    --curAmmo;
    Reload_();
    _rateofSpeed = 0.f;
}

void RocketLauncher::update() {
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    const Input& in = e.input();
    _idle_ = nameOf(_Idle);
    _reload_ = nameOf(_Reload);
    _shoot_ = nameOf(_Shoot);
    Animation& anim = *Ref<Animation>(object().getComponent<Animation>());

    // The timer stops growing once it has passed RateOfSpeed. It starts at 0, so the very first
    // shot has to wait as well.
    if (!(_rateofSpeed > RateOfSpeed)) _rateofSpeed += dt;
    if (rpgmode == 0) anim.crossFade(_idle_);
    if (in.getButtonDown("Attack") && curAmmo >= 1 && _rateofSpeed > RateOfSpeed && rpgmode == 0) Shot();
    // The mode test keeps a second press from restarting a reload under way, and mode 4 in turn
    // blocks firing.
    if (in.getButtonDown("Reload") && rpgmode <= 3 && inventoryAmmo >= 1 && curAmmo != maxAmmo) {
        if (AudioSource* src = object().getComponent<AudioSource>()) src->playOneShot(Reloaded, 1.f);
        rpgmode = 4;
        anim.crossFade(_reload_);
    }
    if (rpgmode == 4) rpgreload1 += dt;
    if (rpgmode == 4 && rpgreload1 > anim.clipLength(_reload_)) {
        rpgmode = 0;
        rpgreload1 = 0.f;
        // One rocket hangs at the mount at most: a reload with rockets left keeps the one there.
        if (!mounted()) mount();
        Reload();
    }
}

void RocketLauncher::onGUI() {
    if (ui::ScreenText* t = bulletGUI.get()) t->text = arena::ammoText(curAmmo, inventoryAmmo);
}

}  // namespace sp
