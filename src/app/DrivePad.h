// Drive commands of the gamepad: plug a virtual pad in, press its buttons, set its axes.
#pragma once

namespace sp {

class DriveSession;

/// Adds pad (state), pad connect|disconnect, pad down|up|press BUTTON and pad axis AXIS VALUE.
void registerPadDriveCommands(DriveSession& session);

}  // namespace sp
