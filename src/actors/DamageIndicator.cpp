/*
 * Shows a fading HUD marker for a hit. ShowDamageEffect instantiates the template, hangs it under
 * the canvas that start looked up, turns it with markerRotation and starts an alpha tween. The
 * tween's end clears damageReceiver and destroys the marker. Paths that cannot show or fade a
 * marker clear damageReceiver at once, so the indicator does not stay busy.
 */
#include "actors/DamageIndicator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"

namespace sp {

void DamageIndicator::start() {
    canvas = engine().find("Canvas");
    if (!canvas) logWarning("DamageIndicator on '", object().name(), "': no HUD object named \"Canvas\"");
}

// The result is a turn about z by the camera's yaw minus the yaw of the line from attacker to
// camera. If both are 90 degrees they cancel: the attacker is straight behind and the template's
// orientation stands. Pitch scales w and y of q by the same factor, which normalising removes.
quat DamageIndicator::markerRotation(const vec3& from, const vec3& camera, float cameraYaw) {
    const quat q = lookRotation(camera - from, kUp);
    // Minus the yaw of q about z: the attacker's height drops out.
    const quat unyaw = glm::normalize(quat(q.w, 0.f, 0.f, -q.y));
    return unyaw * glm::angleAxis(cameraYaw * kDeg2Rad, kForward);
}

void DamageIndicator::ShowDamageEffect(Transform& sender) {
    Engine& e = engine();
    SceneObject* marker = e.instantiate(damageIndicatorEffect);
    if (!marker) {
        damageReceiver = nullptr;  // nothing shows, so nothing is busy
        return;
    }
    cacheDamageShot = marker;
    if (SceneObject* hud = canvas.get()) {
        marker->transform().setParent(&hud->transform(), false);
        // Drawn first, so the HUD's dialogs and their texts stay on top of it.
        marker->transform().setAsFirstSibling();
    }

    if (SceneCamera* cam = SceneCamera::main(e)) {
        const Transform& view = cam->transform();
        marker->transform().setLocalRotation(markerRotation(sender.position(), view.position(), view.eulerAngles().y));
    } else {
        e.reportOnce("damageindicator:camera", "DamageIndicator: no main camera; markers keep their template turn");
    }

    // The enemy or the marker may be gone before the fade ends, so the callback holds refs and
    // tests each one.
    Ref<DamageIndicator> self = this;
    Ref<SceneObject> shown = marker;
    auto done = [self, shown] {
        if (DamageIndicator* d = self.get()) d->damageReceiver = nullptr;
        if (SceneObject* m = shown.get()) m->engine().destroy(*m);
    };
    ui::CanvasGroup* group = marker->getComponent<ui::CanvasGroup>();
    if (!group) {
        logWarning("DamageIndicator: the marker template '", damageIndicatorEffect.name, "' has no CanvasGroup");
        done();
        return;
    }
    if (!tween::alpha(*group, 0.f, kFadeSeconds, Ease::Linear, done)) {
        e.reportOnce("damageindicator:tween", "DamageIndicator: no tweener; markers vanish at once");
        done();
    }
}

}  // namespace sp
