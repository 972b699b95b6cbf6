// Drive commands of the arena: its player's health, and the weapon in hand.
#pragma once

#include <string>
#include <vector>

namespace sp {

class DriveSession;

/// "player" and "player damage N" on the arena player's Health, for scenes without the kit's
/// player; an error answer when there is no arena player either.
std::string arenaPlayerCommand(DriveSession& session, const std::vector<std::string>& args);

/// Adds "weapon": the drawn arena weapon's name, slot, ammo, spare, aim and scoped.
void registerArenaDriveCommands(DriveSession& session);

}  // namespace sp
