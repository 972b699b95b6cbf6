#include "arena/WeaponManager.h"

#include "arena/Gun.h"
#include "arena/SnaiperRifle.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"

namespace sp {

WeaponManager::WeaponManager() {
    exposeMethod("Switch", [this] { Switch(); });
    exposeMethod("Null_Weapons", [this] { Null_Weapons(); });
    exposeMethod("Null_Weapons_mode", [this] { Null_Weapons_mode(); });
}

// A number outside 1 to 3 gives 0, the same as a weapon that is not drawn.
int WeaponManager::mode(int weapon) const {
    return weapon == 1 ? weapon1_mode : weapon == 2 ? weapon2_mode : weapon == 3 ? weapon3_mode : 0;
}

void WeaponManager::Null_Weapons() {
    for (auto* w : {&weapon1, &weapon2, &weapon3})
        if (SceneObject* o = w->get()) o->setActive(false);
}

void WeaponManager::Null_Weapons_mode() { weapon1_mode = weapon2_mode = weapon3_mode = 0; }

void WeaponManager::Switch() {
    // The wheel may step the number to 0 or 4. Returning here leaves the present weapon showing
    // until update wraps the number.
    if (current_Weapon < 1 || current_Weapon > 3) return;
    Ref<SceneObject>* weapons[3] = {&weapon1, &weapon2, &weapon3};
    SceneObject& w = weapons[current_Weapon - 1]->require();
    Null_Weapons();
    w.setActive(true);
    if (Animation* anim = w.getComponent<Animation>())
        anim->play(kDrawClips[current_Weapon - 1]);
    else
        engine().reportOnce(concat("weapons:anim:", w.name()),
                            concat("WeaponManager: '", w.name(), "' has no Animation for its draw clip"));
    // The flags follow every switch, so a number key works again after the wheel.
    weapon1_mode = current_Weapon == 1;
    weapon2_mode = current_Weapon == 2;
    weapon3_mode = current_Weapon == 3;
}

void WeaponManager::start() {
    // A pad steps through the weapons as the wheel does: Y and the right shoulder forward, the
    // left shoulder back; the triggers fire and aim.
    if (Gamepad* pad = Gamepad::of(engine())) {
        pad->bindings.switchWeapon = kNextWeaponButton;
        pad->bindings.nextWeapon = kNextWeaponButton;
        pad->bindings.previousWeapon = kPreviousWeaponButton;
    }
    Null_Weapons();
    Null_Weapons_mode();
    for (auto* o : {&pattexture, &grentexture, &hptexture, &hptext, &pattext, &grentext})
        if (SceneObject* obj = o->get()) obj->setActive(true);
    // A weapon chosen in the scene is drawn at once rather than leaving the player unarmed.
    Switch();
}

void WeaponManager::chooseByKey(int weapon) {
    Null_Weapons_mode();
    current_Weapon = weapon;
    Switch();
}

void WeaponManager::update() {
    const Input& in = engine().input();
    const Gun* g = gun.get();
    const SnaiperRifle* s = snaiper_rifle.get();
    can_change_weapons = !((s && s->aim) || (g && g->aim));

    const float wheel = in.getAxis("Mouse ScrollWheel");
    if ((wheel < 0.f || in.getButtonDown(kPreviousWeaponButton)) && can_change_weapons) {
        --current_Weapon;
        Switch();
    }
    if ((in.getAxis("Mouse ScrollWheel") > 0.f || (wheel == 0.f && in.getButtonDown(kNextWeaponButton))) &&
        can_change_weapons) {
        ++current_Weapon;
        Switch();
    }
    if (current_Weapon >= 4) {
        current_Weapon = 1;
        Switch();
    }
    if (current_Weapon <= 0) {
        current_Weapon = 3;
        Switch();
    }
    if (in.getKeyDown("1") && can_change_weapons && weapon1_mode == 0) chooseByKey(1);
    if (in.getKeyDown("2") && can_change_weapons && weapon2_mode == 0) chooseByKey(2);
    if (in.getKeyDown("3") && can_change_weapons && weapon3_mode == 0) chooseByKey(3);
    if (in.getKeyDown("0") && can_change_weapons) {
        Null_Weapons();
        Null_Weapons_mode();
    }
}

}  // namespace sp
