#include "platform/kit/KitGun.h"

#include <cmath>

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitHitZone.h"
#include "platform/options/Settings.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

// The shop's bars (damage, accuracy, range, rate of fire) for guns 0-3 are
// 0.6/0.7/0.5/0.6, 0.7/0.8/0.7/0.75, 0.9/0.95/0.75/0.65 and 0.95/0.99/0.95/0.9; each stat below
// follows its bar, so the guns rank on every stat as their bars do. Even the starter pistol puts
// most shots from the hip on a standing man at 20 m.
const KitGunStats kGuns[kKitGunCount] = {
    {"Pistol", 25.f, 1.6f, 50.f, 0.25f, 12, 1.2f, 1.2f, false, 50.f, "shot_pistol"},
    {"SMG", 30.f, 1.4f, 90.f, 0.10f, 30, 1.6f, 0.8f, true, 48.f, "shot_smg"},
    {"Assault Rifle", 45.f, 1.2f, 110.f, 0.13f, 30, 2.0f, 1.4f, true, 42.f, "shot_assault"},
    {"Battle Rifle", 55.f, 0.6f, 180.f, 0.08f, 20, 2.4f, 1.8f, true, 28.f, "shot_rifle"},
};

constexpr float kReloadDrop = 0.06f;  // metres the viewmodel sinks while reloading
// Seconds of tolerance, so that rounding does not hold back a shot that falls due in this very
// frame.
constexpr double kTimeSlack = 1e-6;
constexpr float kPi = 3.14159265f;

}  // namespace

const KitGunStats& kitGunStats(int index) {
    if (index < 0 || index >= kKitGunCount) {
        logWarning("kitGunStats: no gun ", index, "; using the nearest of 0..", kKitGunCount - 1);
        index = std::clamp(index, 0, kKitGunCount - 1);
    }
    return kGuns[index];
}

KitGun::KitGun(const KitGunStats& s) : stats(s), rounds(s.magazine) { displayName = s.name; }

void KitGun::awake() {
    // With no room for a round the gun would be empty after every reload and start the next one
    // without end.
    if (stats.magazine < 1) {
        logWarning("KitGun '", object().name(), "': magazine of ", stats.magazine, " rounds; using 1");
        stats.magazine = 1;
    }
    // The negated test catches NaN as well as zero and negative intervals.
    if (!(stats.fireInterval > 0.f)) {
        logWarning("KitGun '", object().name(), "': fire interval ", stats.fireInterval, " s; using 0.1 s");
        stats.fireInterval = 0.1f;
    }
    // Must follow the magazine check, since std::clamp is undefined when the upper bound lies
    // below the lower.
    rounds = std::clamp(rounds, 0, stats.magazine);
    if (flashLight) flashLight->setEnabled(false);
    if (muzzleFlash) muzzleFlash->setEmitting(false);
}

SceneCamera* KitGun::viewCamera() const {
    Transform* v = armory ? armory->view.get() : nullptr;
    return v ? v->object().getComponent<SceneCamera>() : nullptr;
}

void KitGun::onEquipped() {
    KitWeapon::onEquipped();
    aiming_ = false;
    aimLatched_ = false;
    aimBlend_ = 0.f;
    if (model && !haveRest_) {
        restPos_ = model->localPosition();
        restRot_ = model->localRotation();
        haveRest_ = true;
    }
    updateModel(0.f);
}

void KitGun::onHolstered() {
    setAim(false);
    reloadLeft_ = 0.f;  // a switch cancels the reload; an empty gun reloads when drawn again
    flashLeft_ = 0.f;
    if (flashLight) flashLight->setEnabled(false);
    // The gun may be put away in mid-aim, so the view is restored outright rather than blended
    // back. A base of 0 means that update has not read the camera yet.
    if (SceneCamera* cam = viewCamera(); cam && baseFov_ > 0.f) cam->fieldOfView = baseFov_;
}

bool KitGun::aimWanted() {
    Engine& e = engine();
    const Input& in = e.input();
    const Settings options(e);
    const Gamepad* pad = Gamepad::of(e);
    const bool padHeld = pad && pad->playing() &&
                         (pad->axis(PadAxis::LeftTrigger) > Gamepad::kTriggerPress ||
                          pad->button(PadButton::LeftShoulder));
    const bool padPressed = padHeld && !padAimHeld_;
    padAimHeld_ = padHeld;
    const bool mouseHeld = in.getMouseButton(1);
    // The touch button toggles by itself; what is held besides the mouse and the pad is its press.
    const bool otherHeld = in.getButton("Aim") && !mouseHeld && !padHeld;
    const bool mouseToggles = options.flag(opt::kAimToggleMouse), padToggles = options.flag(opt::kAimTogglePad);
    if ((mouseToggles && in.getMouseButtonDown(1)) || (padToggles && padPressed)) aimLatched_ = !aimLatched_;
    return otherHeld || (mouseHeld && !mouseToggles) || (padHeld && !padToggles) || aimLatched_;
}

void KitGun::setAim(bool on) {
    if (on == aiming_) return;
    aiming_ = on;
    if (Transform* v = armory ? armory->view.get() : nullptr) {
        // Turning slows in proportion to the zoom: an aimed view of 30 degrees against a base of
        // 60 halves the sensitivity. Until the base is known, 60 stands in for it.
        const float base = baseFov_ > 0.f ? baseFov_ : 60.f;
        v->object().sendMessage("ScaleSensitivity", on ? stats.aimFieldOfView / base : 1.f);
    }
}

bool KitGun::startReload() {
    if (reloading() || rounds >= stats.magazine) return false;
    setAim(false);
    // Kept above zero so that even a reload without duration passes through update, where the
    // rounds are filled in.
    reloadLeft_ = std::max(stats.reloadTime, 1e-3f);
    if (audio && reloadClip) audio->playOneShot(reloadClip, 0.8f);
    return true;
}

bool KitGun::tryFire() {
    const double now = engine().time().time;
    if (!ready()) return false;
    if (rounds <= 0) {
        // The trigger clicks on an empty chamber, a few times a second at most.
        if (now + kTimeSlack >= nextClick_) {
            if (audio && emptyClip) audio->playOneShot(emptyClip, 0.7f);
            nextClick_ = now + 0.25;
        }
        startReload();
        return false;
    }
    if (reloading() || now + kTimeSlack < nextShot_) return false;
    // Held fire keeps the exact rate on average; a fresh press waits one full interval after it.
    const double frame = std::max<double>(engine().time().deltaTime, 1e-4);
    // A shot less than one frame late counts its interval from when it was due. With 0.1 s between
    // shots, one due at 1.00 s but fired at 1.01 s puts the next at 1.10 s; counting from now
    // would give 1.11 s and slow the gun by the frame rate.
    nextShot_ = (now - nextShot_ < frame) ? nextShot_ + stats.fireInterval : now + stats.fireInterval;
    fire();
    return true;
}

void KitGun::fire() {
    --rounds;
    ++shotsFired_;
    Engine& e = engine();
    Transform* view = armory ? armory->view.get() : nullptr;
    const Transform& from = view ? *view : transform();

    const float spread = stats.spread * (aiming_ ? aimSpreadFactor : 1.f);
    // A random point in a disc one metre ahead, as wide as the tangent of the spread, makes a cone
    // with the spread as its half angle. At 2 degrees, shots land within about 1.75 m of the aim
    // at 50 m.
    const vec2 c = e.random().insideUnitCircle() * std::tan(spread * kDeg2Rad);
    KitShot shot;
    shot.origin = from.position();
    shot.direction = glm::normalize(from.forward() + from.right() * c.x + from.up() * c.y);

    if (audio && shotClip) audio->playOneShot(shotClip);
    if (muzzleFlash) muzzleFlash->emit(6);
    if (flashLight) flashLight->setEnabled(true);
    flashLeft_ = flashTime;
    kick_ = 1.f;
    if (view) view->object().sendMessage("Kick", stats.recoil * (aiming_ ? 0.6f : 1.f));
    KitNoiseBoard::emit(e, KitNoise{shot.origin, noiseRadius, true});

    PhysicsSystem* physics = PhysicsSystem::of(e);
    if (!physics) {
        e.reportOnce("kitgun:physics", "KitGun: no physics in this scene; shots hit nothing");
        lastShot_ = shot;
        return;
    }
    if (auto hit = physics->raycast(shot.origin, shot.direction, stats.range, hitMask)) {
        shot.hit = true;
        shot.point = hit->point;
        shot.object = hit->object;
        // Stored before the damage goes out, so lastShot_ already describes this shot while others
        // react to it.
        lastShot_ = shot;
        applyHit(shot, *hit->collider, hit->normal);
    } else {
        lastShot_ = shot;
    }
}

void KitGun::applyHit(const KitShot& shot, Collider& collider, const vec3& normal) {
    SceneObject& struck = collider.object();
    Transform* shooter = armory ? armory->owner.get() : nullptr;
    // The hit can destroy what it strikes, so the collider is looked up again through this Ref
    // before the push.
    Ref<Collider> alive(&collider);
    // The tag is tested first, so a robot gets the message even where a hit zone sits on it or
    // above it.
    if (struck.compareTag("Robot")) {
        struck.sendMessage("ReceiveDamage", stats.damage);
    } else if (KitHitZone* zone = struck.getComponentInParent<KitHitZone>()) {
        KitHit hit;
        hit.damage = stats.damage;
        hit.point = shot.point;
        hit.direction = shot.direction;
        hit.shooter = shooter;
        hit.fromPlayer = true;
        zone->Hit(hit);
    }
    if (Collider* c = alive.get())
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic)
            rb->addForceAtPosition(shot.direction * hitImpulse, shot.point, ForceMode::Impulse);
    if (ParticleSystem* fx = impact.get()) {
        Transform& t = fx->transform();
        // Lifted 2 cm off the surface so that the effect does not start inside it.
        t.setPosition(shot.point + normal * 0.02f);
        t.setRotation(lookRotation(normal));
        // One effect is moved from impact to impact; the update without time gives its emitter the
        // new pose before the particles leave.
        fx->emitter.update(0.f, t.position(), t.rotation());
        fx->emit(10);
        if (AudioSource* src = fx->object().getComponent<AudioSource>(); src && impactClip)
            src->playOneShot(impactClip, 0.6f);
    }
}

void KitGun::updateModel(float dt) {
    Transform* m = model.get();
    if (!m || !haveRest_) return;
    kick_ = std::max(0.f, kick_ - dt * 12.f);
    const float draw = 1.f - drawProgress();
    float reload = 0.f;
    if (reloading() && stats.reloadTime > 0.f) reload = std::sin(kPi * (1.f - reloadLeft_ / stats.reloadTime));
    // Aimed, the gun comes to the middle of the view under the eye.
    vec3 aimed(0.f, restPos_.y + 0.07f, restPos_.z);
    if (sight) {
        const vec3 s = restRot_ * *sight;
        const float drop = (restPos_.z + s.z) * std::tan(std::max(0.f, aimDrop) * kDeg2Rad);
        aimed = vec3(-s.x, -s.y - drop, restPos_.z);
    }
    vec3 p = glm::mix(restPos_, aimed, aimBlend_);
    p += vec3(0.f, -0.25f * draw - kReloadDrop * reload, -0.05f * kick_);
    m->setLocalPosition(p);
    m->setLocalRotation(restRot_ * fromEuler(vec3(-6.f * kick_ + 25.f * draw + 35.f * reload, 0.f, 20.f * reload)));
}

void KitGun::update() {
    Engine& e = engine();
    const float dt = e.time().deltaTime;
    advanceDraw(dt);
    if (flashLeft_ > 0.f) {
        flashLeft_ -= dt;
        if (flashLeft_ <= 0.f && flashLight) flashLight->setEnabled(false);
    }
    if (reloading()) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0.f) {
            reloadLeft_ = 0.f;
            rounds = stats.magazine;
        }
    }
    if (e.time().timeScale > 0.f) {
        const Input& in = e.input();
        setAim(aimWanted() && !reloading() && ready());
        if (in.getButtonDown("Reload")) startReload();
        const bool trigger = stats.automatic ? in.getButton("Attack") : in.getButtonDown("Attack");
        if (trigger) tryFire();
        if (rounds <= 0 && !reloading() && ready()) startReload();
    }
    aimBlend_ = moveTowards(aimBlend_, aiming_ ? 1.f : 0.f, dt * 6.f);
    if (SceneCamera* cam = viewCamera()) {
        if (baseFov_ <= 0.f) baseFov_ = cam->fieldOfView;
        cam->fieldOfView = glm::mix(baseFov_, stats.aimFieldOfView, aimBlend_);
    }
    updateModel(dt);
}

}  // namespace sp
