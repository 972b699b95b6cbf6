// Drive commands of the first-person kit.
#pragma once

namespace sp {

class DriveSession;

/// Adds "player", "player damage N" and "player god on|off".
void registerPlayerDriveCommands(DriveSession& session);

/// Adds "enemies" (live enemies and robots with id, name, health, position, boss) and
/// "hit ID ZONE DAMAGE" (one hit of the player's weapon through the path a bullet takes).
void registerEnemyDriveCommands(DriveSession& session);

}  // namespace sp
