/*
 * Reports and sets the app's pause causes through the engine, which holds that state; the command
 * itself remembers nothing.
 */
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
        // The causes are independent, so several can be listed at once, and clearing one leaves
        // the others standing.
        if (e.appPausedBy(AppPause::AdCard)) why.push_back("ad");
        if (e.appPausedBy(AppPause::FocusLost)) why.push_back("focus");
        if (e.appPausedBy(AppPause::Background)) why.push_back("background");
        return json::Answer().boolean("paused", e.appPaused()).raw("causes", json::strings(why)).text();
    }
    if (a.size() != 2 || (a[1] != "on" && a[1] != "off") || (a[0] != "focus" && a[0] != "background"))
        return json::error("usage: app | app focus on|off | app background on|off");
    // The two words run opposite ways: "focus off" sets its pause cause, while "background on"
    // sets its own. Hence the negation for focus alone.
    const bool on = a[1] == "on";
    if (a[0] == "focus")
        e.setAppPaused(AppPause::FocusLost, !on);
    else
        e.setAppPaused(AppPause::Background, on);
    return json::Answer().text();
}

}  // namespace

void registerAppDriveCommands(DriveSession& session) {
    session.registerCommand("app", [&session](const DriveSession::Args& a) { return cmdApp(session, a); });
}

}  // namespace sp
