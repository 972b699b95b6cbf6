// The HUD marker that shows from which side an enemy's shot came. One per enemy, next to its
// KitEnemyAttack; while its marker fades, further hits by the same enemy show nothing new.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/kit/KitDamageIndicator.h"

namespace sp {

class SceneObject;

class DamageIndicator : public KitDamageIndicator {
private:
    Ref<SceneObject> cacheDamageShot;

public:
    /// The marker: a HUD element with a canvas group, oriented for an attacker straight behind.
    Template damageIndicatorEffect;

private:
    Ref<SceneObject> canvas;

public:
    /// Seconds of game time the marker takes to fade out.
    static constexpr float kFadeSeconds = 0.7f;

    /// First frame: the HUD object named "Canvas".
    void start() override;
    /// Shows one marker turned towards sender and fades it; the fade's end clears damageReceiver.
    void ShowDamageEffect(Transform& sender) override;

    /// The marker's turn about the screen normal for an attacker at `from`, seen by a camera at
    /// `camera` with yaw `cameraYaw` degrees.
    static quat markerRotation(const vec3& from, const vec3& camera, float cameraYaw);
    /// The marker now showing, if any.
    SceneObject* marker() const { return cacheDamageShot.get(); }
};

}  // namespace sp
