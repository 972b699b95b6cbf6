// An enemy's rifle: single shots at the player along a ray (cover stops them), a hit chance that
// falls with distance, muzzle flash and sound, and the damage-indicator hook.
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/kit/KitDamageIndicator.h"

namespace sp {

class ParticleSystem;
class SceneLight;
class SceneObject;

class KitEnemyAttack : public Component {
public:
    /// Hit points a hit takes from the player.
    float damage = 8.f;
    /// Metres; shots at a target farther away are not fired.
    float range = 40.f;
    /// Chance that a shot with a clear line hits, at point-blank range and at `range`; linear between.
    float accuracyNear = 0.8f;
    float accuracyFar = 0.2f;
    /// Seconds of game time between shots (the AI paces its fire with it).
    float fireInterval = 0.9f;
    ClipPtr fireSound;
    /// Shots start here; without it, 1.5 m above the enemy's feet.
    Ref<Transform> muzzle;
    Ref<ParticleSystem> muzzleFlash;
    Ref<SceneLight> flashLight;
    /// Seconds the flash light stays on after a shot.
    float flashTime = 0.06f;

    /// The game's damage indicator on this object; taken whenever this component is enabled.
    Ref<KitDamageIndicator> damageIndicator;

    void onEnable() override;
    void update() override;

    /// Fires one shot at aimPoint on the player object. Returns true when it hit and hurt the player.
    bool Fire(SceneObject& player, const vec3& aimPoint);
    /// The chance of a hit at this many metres.
    float hitChance(float distance) const;
    vec3 muzzlePosition() const;

    int shotsFired = 0;
    int shotsHit = 0;

private:
    void raiseIndicator();
    double flashOffAt_ = -1.0;
};

}  // namespace sp
