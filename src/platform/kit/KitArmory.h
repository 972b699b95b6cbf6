// The player's weapon inventory: an ordered list of weapons, one held at a time. Position 0 holds
// the hand grenades and positions 1-4 the shop guns 0-3; the first weapon is the position the game
// stores under the key it names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class PrefStore;
class KitWeapon;
class KitWeaponGrenades;
class Transform;

class KitArmory : public Component {
public:
    /// Store key of the first weapon's position; empty: the first weapon is weapon 0.
    std::string equipKey;
    /// Virtual button of the HUD's weapon-switch control.
    static constexpr const char* kSwitchButton = "SwitchWeapon";

    /// The weapon order list; each weapon sits on its own object under the armory.
    std::vector<Ref<KitWeapon>> weapons;
    /// Thrown by the "Grenade" button whatever is held.
    Ref<KitWeaponGrenades> grenades;
    /// The view the weapons aim with (the main camera).
    Ref<Transform> view{"view"};
    /// Who fires: the player's body (hits report it as the shooter).
    Ref<Transform> owner;
    /// Whether the player owns the weapon at a position; switching skips the others. Empty: all are
    /// owned. The grenades at position 0 are always reachable.
    std::function<bool(int position)> owns;

    /// Adds a weapon at the end of the list and tells it its armory.
    void add(KitWeapon& weapon);

    /// The first weapon's position for a list of count weapons: the position stored under key, 0 when
    /// the key is empty or missing, and 0 with a warning when it is out of range.
    static int firstPosition(const PrefStore& prefs, const std::string& key, int count);

    /// Position of the held weapon; -1 before the first frame or with an empty list.
    int current() const { return current_; }
    KitWeapon* currentWeapon() const;
    /// Holds the weapon at position; false (and a warning) when there is none.
    bool equip(int position);
    /// Steps through the owned weapons, wrapping: +1 next, -1 previous.
    void cycle(int step);
    bool owned(int position) const;

    /// Equips the first weapon, once the list is filled.
    void start() override;
    /// Wheel, keys 1-4 (positions 1-4, when owned), the HUD switch button, and the grenade button.
    void update() override;

private:
    int current_ = -1;
};

}  // namespace sp
