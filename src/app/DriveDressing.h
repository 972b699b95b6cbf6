// Drive commands of the scene dressing.
#pragma once

namespace sp {

class DriveSession;

/// Adds "props" (the scene's breakable props, standing and broken) and "blast X Y Z" (a grenade's
/// burst at that point, through the path a thrown grenade takes).
void registerDressingDriveCommands(DriveSession& session);

}  // namespace sp
