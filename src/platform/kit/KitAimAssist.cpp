#include "platform/kit/KitAimAssist.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitTarget.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp {
namespace {
constexpr const char* kFireButton = "Attack";
// Soldiers stand on their position; their chest is what the crosshair crosses.
constexpr float kChestHeight = 1.2f;
}  // namespace

void KitAimAssist::awake() {
    if (!blockMask) blockMask = kDefaultRaycastMask & ~(1u << kLayerPlayer) & ~(1u << kLayerPickup);
    if (!look) look = object().getComponentInParent<KitLookInput>();
    if (!armory) armory = object().getComponentInChildren<KitArmory>(true);
}

LookDevice KitAimAssist::device() const {
    Engine& e = engine();
    if (const Gamepad* pad = Gamepad::of(e); pad && pad->inUse()) return LookDevice::Pad;
    if (e.input().touchSupported() || e.app().isMobilePlatform()) return LookDevice::Touch;
    return LookDevice::Mouse;
}

KitTarget* KitAimAssist::findTarget() const {
    PhysicsSystem* physics = PhysicsSystem::of(engine());
    if (!physics) return nullptr;
    const vec3 from = transform().position();
    const vec3 fwd = transform().forward();
    // Straight down the crosshair first: the first thing hit decides, so a wall hides what is behind.
    if (auto hit = physics->raycast(from, fwd, range, blockMask)) {
        if (hit->object)
            if (KitTarget* t = hit->object->getComponentInParent<KitTarget>(); t && t->targetAlive()) return t;
    }
    // Then a narrow cone, for targets far and small, each checked for a clear line.
    const float cosCone = std::cos(glm::radians(cone));
    KitTarget* best = nullptr;
    float bestCos = cosCone;
    for (KitTarget* t : engine().findObjectsOfType<KitTarget>()) {
        if (!t->targetAlive()) continue;
        const vec3 aim = t->targetPosition() + vec3(0.f, t->targetIsBoss() ? 0.f : kChestHeight, 0.f) - from;
        const float dist = glm::length(aim);
        if (dist < 0.1f || dist > range) continue;
        const float c = glm::dot(aim / dist, fwd);
        if (c < bestCos) continue;
        auto hit = physics->raycast(from, aim / dist, dist + 1.f, blockMask);
        if (!hit || !hit->object || hit->object->getComponentInParent<KitTarget>() != t) continue;
        best = t;
        bestCos = c;
    }
    return best;
}

void KitAimAssist::update() {
    Engine& e = engine();
    if (e.time().timeScale <= 0.f) {
        setFire(false);
        return;
    }
    const Settings options(e);
    const LookDevice d = device();
    const bool slow = options.aimSlowdown(d), fire = options.autoFire(d);
    KitTarget* t = slow || fire ? findTarget() : nullptr;
    if (t != target_.get()) onTarget_ = 0.f;
    target_ = t;
    if (t) onTarget_ += e.time().deltaTime;
    setSlow(t && slow ? slowdown : 1.f);
    autoFire(t && fire && onTarget_ >= fireDelay);
}

void KitAimAssist::autoFire(bool onTarget) {
    // A held trigger is one shot for a semi-automatic gun, so it is pressed again on every other
    // frame (the gun's own rate still decides when a shot leaves); grenades are never thrown for
    // the player. Without an armory the trigger is simply held.
    const KitWeapon* held = nullptr;
    if (const KitArmory* a = armory.get()) held = a->currentWeapon();
    const auto* gun = dynamic_cast<const KitGun*>(held);
    if (!onTarget || (held && !gun)) {
        setFire(false);
        return;
    }
    setFire(gun && !gun->stats.automatic ? !firing_ : true);
}

void KitAimAssist::setSlow(float scale) {
    Engine& e = engine();
    if (KitLookInput* l = look.get()) l->assistScale = scale;
    if (Gamepad* pad = Gamepad::of(e)) pad->lookScale = scale;
    e.input().mouseAssistScale = scale;
}

void KitAimAssist::setFire(bool on) {
    if (on == firing_) return;
    firing_ = on;
    InputEvent ev{on ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
    ev.name = kFireButton;
    engine().input().queue(ev);
}

void KitAimAssist::onDisable() {
    target_ = nullptr;
    onTarget_ = 0.f;
    if (object().alive()) {
        setSlow(1.f);
        setFire(false);
    }
}

}  // namespace sp
