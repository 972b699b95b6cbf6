// Chooses which arena weapon is shown: number keys 1-3, the scroll wheel, 0 puts all away; no
// switch while a rifle is aimed. Each switch plays the weapon's draw clip.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class Gun;
class RocketLauncher;
class SnaiperRifle;

class WeaponManager : public Component {
public:
    /// 1 assault rifle, 2 sniper rifle, 3 rocket launcher; other values are corrected next frame.
    int current_Weapon = 0;
    bool can_change_weapons = true;
    Ref<SceneObject> weapon1{"weapon1"}, weapon2{"weapon2"}, weapon3{"weapon3"};
    /// Not read.
    Ref<RocketLauncher> rocket_launcher;
    Ref<Gun> gun{"gun"};
    Ref<SnaiperRifle> snaiper_rifle{"snaiper_rifle"};

private:
    int weapon1_mode = 0, weapon2_mode = 0, weapon3_mode = 0;

public:
    Ref<SceneObject> hptexture{"hptexture"}, pattexture{"pattexture"}, grentexture{"grentexture"};
    Ref<SceneObject> hptext{"hptext"}, pattext{"pattext"}, grentext{"grentext"};

    /// Draw clips by weapon number.
    static constexpr const char* kDrawClips[3] = {"Gun_On", "SniperRifle_On", "RocketLauncher_On"};
    /// Named buttons the pad steps the weapons with, one step per press like a notch of the wheel.
    static constexpr const char* kNextWeaponButton = "NextWeapon";
    static constexpr const char* kPreviousWeaponButton = "PreviousWeapon";

    WeaponManager();
    /// Shows the weapon numbered current_Weapon; other numbers do nothing.
    void Switch();
    void Null_Weapons();
    void Null_Weapons_mode();

    void start() override;
    void update() override;

    /// The mode flag of weapon 1..3.
    int mode(int weapon) const;

private:
    void chooseByKey(int weapon);
};

}  // namespace sp
