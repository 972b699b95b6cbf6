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
    if (a.empty()) return json::Answer().raw("calls", json::strings(ads->calls().take())).text();
    if (a[0] == "fill") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return json::error("usage: ads fill on|off");
        ads->setFill(a[1] == "on");
        return json::Answer().text();
    }
    if (a[0] == "result") {
        long long r = -1;
        if (a.size() != 2 || !DriveSession::parseInt(a[1], r) || r < 0 || r > 2)
            return json::error("usage: ads result 0|1|2 (failed, skipped, finished)");
        ads->setNextVideoResult(static_cast<int>(r));
        return json::Answer().text();
    }
    if (a[0] == "cap") {
        if (a.size() == 2) {
            double seconds = -1.0;
            if (!DriveSession::parseDouble(a[1], seconds) || !ads->setFullscreenMinInterval(seconds))
                return json::error("usage: ads cap [SECONDS] (0 to 86400)");
        } else if (a.size() != 1) {
            return json::error("usage: ads cap [SECONDS] (0 to 86400)");
        }
        const auto since = ads->secondsSinceFullscreen();
        return json::Answer()
            .num("interval", ads->fullscreenMinInterval())
            .integer("shown", ads->fullscreenShown())
            .integer("capped", ads->fullscreenCapped())
            .value("since", since ? json::numberValue(*since) : json::Value(nullptr))
            .text();
    }
    return json::error("usage: ads | ads fill on|off | ads result 0|1|2 | ads cap [SECONDS]");
}

}  // namespace

void registerAdDriveCommands(DriveSession& session) {
    session.registerCommand("ads", [&session](const DriveSession::Args& a) { return cmdAds(session, a); });
}

}  // namespace sp
