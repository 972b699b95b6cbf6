#include "platform/kit/KitPlayerHud.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sp {

void KitPlayerHud::lateUpdate() {
    const KitPlayer& p = *player;
    if (ui::Text* t = healthText.get()) t->text = concat(static_cast<int>(std::ceil(std::max(0.f, p.hitPoints))));
    if (ui::Image* bar = healthBar.get())
        bar->fillAmount = p.maxHitPoints > 0.f ? clamp01(p.hitPoints / p.maxHitPoints) : 0.f;
    const KitWeapon* w = armory && !p.dead ? armory->currentWeapon() : nullptr;
    if (ui::Text* t = weaponText.get()) t->text = w ? w->displayName : std::string();
    if (ui::Text* t = ammoText.get()) {
        if (!w || w->roundsLoaded() < 0)
            t->text.clear();
        else if (w->reloading())
            t->text = "RELOADING";
        else
            t->text = concat(w->roundsLoaded());
    }
    if (ui::Text* t = grenadeText.get()) {
        const KitWeaponGrenades* g = armory ? armory->grenades.get() : nullptr;
        t->text = g ? concat(g->count) : std::string();
    }
    if (SceneObject* c = crosshair.get()) {
        const auto* gun = dynamic_cast<const KitGun*>(w);
        // Aimed on the sights, the sights mark the shot; a gun held under the line of sight does not.
        c->setActive(!p.dead && !(gun && gun->aiming() && gun->aimDrop <= 0.f));
    }
}

}  // namespace sp
