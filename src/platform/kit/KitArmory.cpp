#include "platform/kit/KitArmory.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/KitWeaponGrenades.h"

namespace sp {

void KitArmory::add(KitWeapon& weapon) {
    weapon.armory = this;
    weapons.emplace_back(&weapon);
}

int KitArmory::firstPosition(const PrefStore& prefs, const std::string& key, int count) {
    if (key.empty() || !prefs.hasKey(key)) return 0;
    const int stored = prefs.getInt(key);
    if (stored < 0 || stored >= count) {
        logWarning("KitArmory: \"", key, "\" holds ", stored, ", but the weapons are 0..", count - 1,
                   "; starting with weapon 0");
        return 0;
    }
    return stored;
}

bool KitArmory::owned(int position) const { return position == 0 || !owns || owns(position); }

KitWeapon* KitArmory::currentWeapon() const {
    if (current_ < 0 || current_ >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<size_t>(current_)].get();
}

// The position is checked before anything is holstered, so a failed call leaves the held weapon as
// it was. Asking for the held weapon succeeds without running its hooks again.
bool KitArmory::equip(int position) {
    if (position < 0 || position >= static_cast<int>(weapons.size()) || !weapons[static_cast<size_t>(position)]) {
        logWarning("KitArmory: no weapon at position ", position, " (", weapons.size(), " weapons)");
        return false;
    }
    if (position == current_) return true;
    if (KitWeapon* old = currentWeapon()) {
        old->onHolstered();
        old->object().setActive(false);
    }
    current_ = position;
    KitWeapon& w = *weapons[static_cast<size_t>(position)];
    // Only the held weapon's object runs; the others wait inactive.
    for (auto& r : weapons)
        if (KitWeapon* other = r.get(); other && other != &w) other->object().setActive(false);
    // The object is activated before onEquipped(), so the hook finds its weapon running.
    w.object().setActive(true);
    w.onEquipped();
    return true;
}

void KitArmory::cycle(int step) {
    const int n = static_cast<int>(weapons.size());
    if (n == 0) return;
    const int from = current_ < 0 ? 0 : current_;
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps backward steps in range: from 0 with step -1 and five weapons,
        // -1 becomes 4. The last try, k = n, lands on the start again.
        const int p = ((from + step * k) % n + n) % n;
        if (weapons[static_cast<size_t>(p)] && owned(p)) {
            equip(p);
            return;
        }
    }
}

void KitArmory::start() {
    if (weapons.empty()) {
        logWarning("KitArmory on '", object().name(), "' has no weapons");
        return;
    }
    for (auto& r : weapons)
        if (KitWeapon* w = r.get()) w->object().setActive(false);
    const int first = firstPosition(engine().prefs(), equipKey, static_cast<int>(weapons.size()));
    if (!equip(first)) cycle(1);
}

void KitArmory::update() {
    const Input& in = engine().input();
    if (engine().time().timeScale <= 0.f) return;
    const float wheel = in.getAxis("Mouse ScrollWheel");
    if (wheel > 0.f || in.getButtonDown(kSwitchButton))
        cycle(1);
    else if (wheel < 0.f)
        cycle(-1);
    for (int k = 1; k <= 4 && k < static_cast<int>(weapons.size()); ++k)
        if (in.getKeyDown(std::string(1, static_cast<char>('0' + k))) && owned(k)) equip(k);
    if (in.getButtonDown("Grenade"))
        if (KitWeaponGrenades* g = grenades.get()) g->throwGrenade();
}

}  // namespace sp
