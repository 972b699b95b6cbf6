// The player's HUD readouts: hit points, the held weapon and its rounds, and the grenades left.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitArmory;
class KitPlayer;

namespace ui {
class Image;
class Text;
}  // namespace ui

class KitPlayerHud : public Component {
public:
    Ref<KitPlayer> player{"player"};
    Ref<KitArmory> armory;
    Ref<ui::Text> healthText;
    /// A horizontal fill showing hit points against the maximum.
    Ref<ui::Image> healthBar;
    Ref<ui::Text> weaponText;
    Ref<ui::Text> ammoText;
    /// The grenades left, whichever weapon is held.
    Ref<ui::Text> grenadeText;
    /// Hidden while the player is dead or the held weapon is aimed (the sights take over).
    Ref<SceneObject> crosshair;

    /// Refreshes the readouts; once per frame.
    void lateUpdate() override;
};

}  // namespace sp
