// The dressing's drive commands: list the props a blast can break, and burst a grenade anywhere.
#include "app/DriveDressing.h"

#include <cmath>
#include <string>

#include "app/Drive.h"
#include "app/Json.h"
#include "dressing/PropRemains.h"
#include "dressing/breakablelight.h"
#include "dressing/crate.h"
#include "dressing/explosive.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitWeaponGrenades.h"

namespace sp {
namespace {

// Far beyond any map; a typo, not a test.
constexpr double kMaxCoordinate = 100000.0;

// Builds one complete JSON object; the caller supplies the commas between entries. Names go
// through json::quote, as they may hold characters that JSON must escape.
std::string entry(const std::string& name, const char* kind, const vec3& at, bool broken) {
    return "{\"name\":" + json::quote(name) + ",\"kind\":" + json::quote(kind) + ",\"position\":" + json::vec(at) +
           ",\"broken\":" + (broken ? "true" : "false") + "}";
}

// Walks all the engine's objects and picks out props by their component, so a prop type with a new
// component needs its own line here to be listed.
std::string cmdProps(DriveSession& session, const DriveSession::Args& a) {
    if (!a.empty()) return json::error("usage: props");
    std::string list = "[";
    auto add = [&list](const std::string& item) {
        // The list starts as "[", length 1, so the first item gets no comma and each later one
        // does.
        if (list.size() > 1) list += ",";
        list += item;
    };
    for (SceneObject* o : session.engine().objects()) {
        // Destroyed and inactive objects are passed over, so a prop that is switched off does not
        // appear at all.
        if (!o->alive() || !o->activeInHierarchy()) continue;
        const vec3 at = o->transform().position();
        if (o->getComponent<breakablelight>()) add(entry(o->name(), "light", at, false));
        if (o->getComponent<crate>()) add(entry(o->name(), "crate", at, false));
        if (o->getComponent<explosive>()) add(entry(o->name(), "barrel", at, false));
        // Remains give the name and kind stored in them, not their own object's name, so a client
        // can match a broken prop to the entry it had while standing.
        if (const auto* r = o->getComponent<PropRemains>()) add(entry(r->propName, r->kind.c_str(), at, true));
    }
    return json::Answer().raw("props", list + "]").text();
}

std::string cmdBlast(DriveSession& session, const DriveSession::Args& a) {
    if (a.size() != 3) return json::error("usage: blast X Y Z");
    double v[3];
    // The parse comes first because v[i] has no value until it succeeds. The finite test is needed
    // besides the range, since a NaN compares false with any limit and would pass it.
    for (int i = 0; i < 3; ++i)
        if (!DriveSession::parseDouble(a[static_cast<size_t>(i)], v[i]) || !std::isfinite(v[i]) ||
            std::abs(v[i]) > kMaxCoordinate)
            return json::error("blast: X Y Z take numbers from -100000 to 100000");
    Engine& e = session.engine();
    // The search includes inactive objects, so the blast works while the grenades are not in hand.
    KitWeaponGrenades* grenades = e.findObjectOfType<KitWeaponGrenades>(true);
    if (!grenades || !grenades->grenadeTemplate) return json::error("blast: no grenades in this scene");
    const vec3 at(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    SceneObject* g = e.instantiate(grenades->grenadeTemplate, at, quat(1.f, 0.f, 0.f, 0.f));
    KitGrenade* grenade = g ? g->getComponent<KitGrenade>() : nullptr;
    if (!grenade) return json::error("blast: the grenade template makes no grenade");
    // With a player in the scene the burst counts as thrown by them; otherwise the thrower stays
    // as the template set it.
    if (SceneObject* player = e.findWithTag("Player")) grenade->thrower = &player->transform();
    // The grenade bursts within the command, without waiting for a frame or a fuse.
    grenade->explode();
    return json::Answer().raw("position", json::vec(at)).text();
}

}  // namespace

void registerDressingDriveCommands(DriveSession& session) {
    session.registerCommand("props", [&session](const DriveSession::Args& a) { return cmdProps(session, a); });
    session.registerCommand("blast", [&session](const DriveSession::Args& a) { return cmdBlast(session, a); });
}

}  // namespace sp
