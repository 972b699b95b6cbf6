// Drive commands of the canvas UI: click and tap go through Input and the event system exactly as
// a real tap would; text and image read what the named element shows.
#pragma once

namespace sp {

class DriveSession;

/// Adds click NAME, tap X Y, text NAME and image NAME to the session.
void registerUiDriveCommands(DriveSession& session);

}  // namespace sp
