/*
 * Lets a drive client read what the game asked of the ad networks and set how the simulated ones
 * answer; the networks are looked up anew for each command, so nothing is kept here in between.
 */
#include "app/DriveAds.h"

#include <string>

#include "app/Drive.h"
#include "app/Json.h"
#include "platform/adnet/AdNetworks.h"

namespace sp {
namespace {

std::string cmdAds(DriveSession& s, const DriveSession::Args& a) {
    AdNetworks* ads = AdNetworks::of(s.engine());
    if (!ads) return json::error("the ad networks are not running");
    // Reading takes the calls out, so a second bare "ads" lists only those made since the first.
    if (a.empty()) return json::Answer().raw("calls", json::strings(ads->calls().take())).text();
    if (a[0] == "fill") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return json::error("usage: ads fill on|off");
        ads->setFill(a[1] == "on");
        return json::Answer().text();
    }
    if (a[0] == "result") {
        // The range is tested only after a successful parse, which also keeps the cast to int
        // exact.
        long long r = -1;
        if (a.size() != 2 || !DriveSession::parseInt(a[1], r) || r < 0 || r > 2)
            return json::error("usage: ads result 0|1|2 (failed, skipped, finished)");
        ads->setNextVideoResult(static_cast<int>(r));
        return json::Answer().text();
    }
    return json::error("usage: ads | ads fill on|off | ads result 0|1|2");
}

}  // namespace

void registerAdDriveCommands(DriveSession& session) {
    session.registerCommand("ads", [&session](const DriveSession::Args& a) { return cmdAds(session, a); });
}

}  // namespace sp
