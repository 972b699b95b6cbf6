#include "app/DriveArena.h"

#include "app/Drive.h"
#include "app/Json.h"
#include "arena/Gun.h"
#include "arena/Health.h"
#include "arena/RocketLauncher.h"
#include "arena/SnaiperRifle.h"
#include "arena/SnaiperRifle_AimControl.h"

namespace sp {
namespace {

// Bigger than any hit the game deals many times over; a typo, not a test.
constexpr double kMaxDamage = 1e6;

std::string state(const Health& h) {
    return json::Answer()
        .num("health", h.player_health)
        .boolean("dead", h.dead())
        .raw("position", json::vec(h.transform().position()))
        .text();
}

std::string weaponAnswer(const char* name, int slot, int ammo, int spare, bool aim, bool scoped) {
    return json::Answer()
        .str("name", name)
        .integer("slot", slot)
        .integer("ammo", ammo)
        .integer("spare", spare)
        .boolean("aim", aim)
        .boolean("scoped", scoped)
        .text();
}

std::string cmdWeapon(DriveSession& session, const DriveSession::Args& a) {
    if (!a.empty()) return json::error("usage: weapon");
    const Engine& e = session.engine();
    // Only the drawn weapon's object is active.
    if (const Gun* g = e.findObjectOfType<Gun>())
        return weaponAnswer("Gun", 1, g->curAmmo, g->inventoryAmmo, g->aim, false);
    if (const SnaiperRifle* s = e.findObjectOfType<SnaiperRifle>()) {
        const auto* scope = s->object().getComponent<SnaiperRifle_AimControl>();
        return weaponAnswer("SnaiperRifle", 2, s->curAmmo, s->inventoryAmmo, s->aim, scope && scope->enabled());
    }
    if (const RocketLauncher* r = e.findObjectOfType<RocketLauncher>())
        return weaponAnswer("RocketLauncher", 3, r->curAmmo, r->inventoryAmmo, false, false);
    if (e.findObjectOfType<Gun>(true) || e.findObjectOfType<SnaiperRifle>(true) ||
        e.findObjectOfType<RocketLauncher>(true))
        return json::error("no weapon drawn");
    return json::error("no arena weapons in this scene");
}

}  // namespace

std::string arenaPlayerCommand(DriveSession& session, const std::vector<std::string>& a) {
    Health* h = session.engine().findObjectOfType<Health>();
    if (!h) return json::error("no player in this scene");
    if (a.empty()) return state(*h);
    if (a[0] == "damage") {
        double n = 0;
        if (a.size() != 2 || !DriveSession::parseDouble(a[1], n))
            return json::error("usage: player damage N (N a number)");
        if (n < 0 || n > kMaxDamage) return json::error("player damage takes a number from 0 to 1000000");
        // The field is changed directly and has no floor here: 50 damage at health 30 answers -20.
        h->player_health -= static_cast<float>(n);
        return state(*h);
    }
    if (a[0] == "god") return json::error("player god: the arena player has no god mode");
    return json::error("usage: player | player damage N | player god on|off");
}

void registerArenaDriveCommands(DriveSession& session) {
    session.registerCommand("weapon", [&session](const DriveSession::Args& a) { return cmdWeapon(session, a); });
}

}  // namespace sp
