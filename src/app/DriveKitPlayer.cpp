// The player's drive commands: read its state, hurt it as an enemy shot would, and god mode.
#include <cmath>

#include "app/Drive.h"
#include "app/DriveArena.h"
#include "app/DriveKit.h"
#include "app/Json.h"
#include "platform/kit/KitGun.h"
#include "platform/kit/KitPlayer.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

constexpr const char* kUsage = "usage: player | player damage N | player god on|off";
// Bigger than any hit the game deals many times over; a typo, not a test.
constexpr double kMaxDamage = 1e6;

// Where the crosshair points: the view under the player, or the body without one.
vec3 viewForward(const KitPlayer& p) {
    if (const SceneCamera* cam = p.object().getComponentInChildren<SceneCamera>()) return cam->transform().forward();
    return p.transform().forward();
}

std::string state(const KitPlayer& p) {
    const KitGun* gun = p.object().getComponentInChildren<KitGun>();  // the drawn one: the others are inactive
    return json::Answer()
        .num("health", p.hitPoints)
        .boolean("dead", p.dead)
        .raw("position", json::vec(p.transform().position()))
        .raw("forward", json::vec(viewForward(p)))
        .boolean("aiming", gun && gun->aiming())
        .text();
}

}  // namespace

void registerPlayerDriveCommands(DriveSession& session) {
    session.registerCommand("player", [&session](const DriveSession::Args& a) {
        KitPlayer* p = session.engine().findObjectOfType<KitPlayer>();
        if (!p) return arenaPlayerCommand(session, a);
        if (a.empty()) return state(*p);
        if (a[0] == "damage") {
            double n = 0;
            if (a.size() != 2 || !DriveSession::parseDouble(a[1], n))
                return json::error("usage: player damage N (N a number)");
            if (n < 0 || n > kMaxDamage) return json::error("player damage takes a number from 0 to 1000000");
            // As an enemy's shot, without an attacker; god mode is for enemies, not for this.
            p->receiveDamage(static_cast<float>(n), nullptr, false);
            return state(*p);
        }
        if (a[0] == "god") {
            if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return json::error("usage: player god on|off");
            p->godMode = a[1] == "on";
            return json::Answer().text();
        }
        return json::error(kUsage);
    });
}

}  // namespace sp
