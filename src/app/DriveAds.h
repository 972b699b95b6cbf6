// Drive commands of the ad networks: the calls the game made, and the simulated networks' QA
// controls.
#pragma once

namespace sp {

class DriveSession;

/// Adds "ads" (the calls since the last "ads"), "ads fill on|off" and "ads result 0|1|2".
void registerAdDriveCommands(DriveSession& session);

}  // namespace sp
