#include "app/DriveApp.h"

#include <string>
#include <vector>

#include "app/Drive.h"
#include "app/Json.h"

namespace sp {
namespace {

std::string cmdApp(DriveSession& s, const DriveSession::Args& a) {
    Engine& e = s.engine();
    if (a.empty()) {
        std::vector<std::string> why;
        if (e.appPausedBy(AppPause::AdCard)) why.push_back("ad");
        if (e.appPausedBy(AppPause::FocusLost)) why.push_back("focus");
        if (e.appPausedBy(AppPause::Background)) why.push_back("background");
        if (e.appPausedBy(AppPause::Portrait)) why.push_back("portrait");
        return json::Answer().boolean("paused", e.appPaused()).raw("causes", json::strings(why)).text();
    }
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off") || (a[0] != "focus" && a[0] != "background"))
        return json::error("usage: app | app focus on|off | app background on|off");
    const bool on = a[1] == "on";
    if (a[0] == "focus")
        e.setAppPaused(AppPause::FocusLost, !on);
    else
        e.setAppPaused(AppPause::Background, on);
    return json::Answer().text();
}

// A headless screen turns or resizes, as a phone's does.
std::string cmdScreen(DriveSession& s, const DriveSession::Args& a) {
    Engine& e = s.engine();
    App& app = e.app();
    if (a.empty())
        return json::Answer()
            .num("width", static_cast<double>(app.screenWidth))
            .num("height", static_cast<double>(app.screenHeight))
            .num("dpi", app.displayDpi)
            .text();
    long long w = 0, h = 0;
    const auto x = a[0].find('x');
    if (a.size() != 1 || x == std::string::npos || !DriveSession::parseInt(a[0].substr(0, x), w) ||
        !DriveSession::parseInt(a[0].substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
        return json::error("usage: screen | screen WxH (each 64 to 16384)");
    if (!app.headless) return json::error("screen WxH: only a headless screen is resized here");
    app.screenWidth = static_cast<int>(w);
    app.screenHeight = static_cast<int>(h);
    return json::Answer()
        .num("width", static_cast<double>(app.screenWidth))
        .num("height", static_cast<double>(app.screenHeight))
        .text();
}

}  // namespace

void registerAppDriveCommands(DriveSession& session) {
    session.registerCommand("app", [&session](const DriveSession::Args& a) { return cmdApp(session, a); });
    session.registerCommand("screen", [&session](const DriveSession::Args& a) { return cmdScreen(session, a); });
}

}  // namespace sp
