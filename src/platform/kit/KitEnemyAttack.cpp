/*
 * Settles a shot at the player with one random roll and one ray; no bullet travels. Fire counts
 * the shot, starts flash and sound, rolls against hitChance, and only then tests for cover and
 * applies the damage. A shot that hurts the player also raises the damage indicator. The flash
 * light is switched off by update once the time that Fire left in flashOffAt_ has come.
 */
#include "platform/kit/KitEnemyAttack.h"

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitEnemySenses.h"
#include "platform/kit/KitPlayer.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

void KitEnemyAttack::onEnable() { damageIndicator = object().getComponent<KitDamageIndicator>(); }

void KitEnemyAttack::update() {
    if (flashOffAt_ >= 0.0 && engine().time().time >= flashOffAt_) {
        if (SceneLight* l = flashLight.get()) l->setEnabled(false);
        flashOffAt_ = -1.0;
    }
}

float KitEnemyAttack::hitChance(float distance) const {
    // The negated test also catches a NaN range and keeps zero out of the division. With 0.8 near,
    // 0.2 far and a range of 40, a target at 20 m gives 0.5.
    if (!(range > 0.f) || distance > range) return 0.f;
    return clamp01(lerp(accuracyNear, accuracyFar, distance / range));
}

vec3 KitEnemyAttack::muzzlePosition() const {
    if (const Transform* m = muzzle.get()) return m->position();
    return transform().position() + kUp * 1.5f;
}

bool KitEnemyAttack::Fire(SceneObject& player, const vec3& aimPoint) {
    const vec3 from = muzzlePosition();
    const float dist = glm::length(aimPoint - from);
    // Out of range nothing is counted, shown or rolled; a false further down means a shot that was
    // fired without hurting.
    if (dist > range) return false;
    ++shotsFired;
    if (ParticleSystem* flash = muzzleFlash.get()) flash->emit(6);
    if (SceneLight* l = flashLight.get()) {
        l->setEnabled(true);
        flashOffAt_ = engine().time().time + flashTime;
    }
    if (fireSound)
        if (auto* source = object().getComponentInParent<AudioSource>()) source->playOneShot(fireSound);

    // The roll comes first so that cover does not change how the random sequence goes on.
    const bool onTarget = engine().random().value() < hitChance(dist);
    if (!onTarget || !kitClearLine(engine(), from, aimPoint, player)) return false;
    KitPlayer* kp = kitPlayerOf(player);
    if (!kp || kp->dead || kp->godMode) return false;
    kp->ApplyDamage(damage, &transform(), false);
    ++shotsHit;
    raiseIndicator();
    return true;
}

void KitEnemyAttack::raiseIndicator() {
    KitDamageIndicator* indicator = damageIndicator.get();
    // While a receiver is set, further hits raise nothing; the next one can only do so once it has
    // been cleared.
    if (!indicator || indicator->damageReceiver) return;
    Ref<KitDamageIndicator> target = indicator;
    indicator->damageReceiver = [target](Transform& sender) {
        if (KitDamageIndicator* d = target.get()) d->ShowDamageEffect(sender);
    };
    // A copy: the indicator may clear its receiver while the call runs.
    KitDamageIndicator::DamageReceiver receiver = indicator->damageReceiver;
    receiver(transform());
}

}  // namespace sp
