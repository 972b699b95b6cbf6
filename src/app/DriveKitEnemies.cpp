// The enemies' drive commands: list what the player can shoot, and shoot it by number.
#include <cmath>
#include <string>
#include <vector>

#include "app/Drive.h"
#include "app/DriveKit.h"
#include "app/Json.h"
#include "platform/kit/KitTarget.h"

namespace sp {
namespace {

// Bigger than any hit the game deals many times over; a typo, not a test.
constexpr double kMaxDamage = 1e6;

// The pointers belong to the engine's objects, so the list is built afresh for each command and
// not kept across frames.
std::vector<KitTarget*> liveTargets(const Engine& engine) {
    std::vector<KitTarget*> out;
    for (KitTarget* t : engine.findObjectsOfType<KitTarget>())
        if (t->targetAlive()) out.push_back(t);
    return out;
}

// Writes the array by hand, one object per live target. The ids it gives are what "hit" takes as
// its first word.
std::string cmdEnemies(DriveSession& session, const DriveSession::Args& a) {
    if (!a.empty()) return json::error("usage: enemies");
    std::string list = "[";
    bool first = true;
    for (KitTarget* t : liveTargets(session.engine())) {
        list += first ? "{" : ",{";
        first = false;
        list += "\"id\":" + json::number(static_cast<long long>(t->targetId()));
        list += ",\"name\":" + json::quote(t->targetName());
        list += ",\"health\":" + json::number(t->targetHealth());
        list += ",\"position\":" + json::vec(t->targetPosition());
        // The std::string is needed: two plain character pointers cannot be added together.
        list += std::string(",\"boss\":") + (t->targetIsBoss() ? "true" : "false") + "}";
    }
    return json::Answer().raw("enemies", list + "]").text();
}

std::string cmdHit(DriveSession& session, const DriveSession::Args& a) {
    if (a.size() != 3) return json::error("usage: hit ID ZONE DAMAGE");
    long long id = 0;
    if (!DriveSession::parseInt(a[0], id)) return json::error("hit: ID must be a whole number");
    double damage = 0;
    if (!DriveSession::parseDouble(a[2], damage) || !std::isfinite(damage) || damage < 0 || damage > kMaxDamage)
        return json::error("hit: DAMAGE takes a number from 0 to 1000000");
    KitTarget* target = nullptr;
    for (KitTarget* t : liveTargets(session.engine()))
        if (t->targetId() == id) target = t;
    if (!target) return json::error("hit: no live enemy with id " + a[0]);
    const std::string& zone = a[1];
    if (!target->targetIsBoss() && zone != "head" && zone != "body") return json::error("hit: ZONE is head or body");

    KitHit hit;
    hit.damage = static_cast<float>(damage);
    hit.fromPlayer = true;
    hit.point = target->targetPosition();
    if (SceneObject* player = session.engine().findWithTag("Player")) {
        hit.shooter = &player->transform();
        const vec3 d = hit.point - player->transform().position();
        if (glm::length(d) > 1e-4f) hit.direction = glm::normalize(d);
    }
    if (!target->targetHit(zone, hit)) return json::error("hit: enemy " + a[0] + " has no zone " + zone);
    return json::Answer().num("health", target->targetHealth()).text();
}

}  // namespace

void registerEnemyDriveCommands(DriveSession& session) {
    session.registerCommand("enemies", [&session](const DriveSession::Args& a) { return cmdEnemies(session, a); });
    session.registerCommand("hit", [&session](const DriveSession::Args& a) { return cmdHit(session, a); });
}

}  // namespace sp
