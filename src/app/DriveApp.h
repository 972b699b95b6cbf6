// Drive commands of the app's life: the pause an ad, a lost focus or the background puts on it.
#pragma once

namespace sp {

class DriveSession;

/// Adds "app" (whether the app is paused, and why), "app focus on|off" and
/// "app background on|off" (the window's focus and the system's background events).
void registerAppDriveCommands(DriveSession& session);

}  // namespace sp
