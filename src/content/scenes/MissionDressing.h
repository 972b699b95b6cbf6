// The dressing of the two mission maps and the arena: breakable lamps, crates and barrel chains within a
// grenade's throw, flickering lamps, a spinning radar dish, a painted screen and the legacy zone
// plate of the HUD. Each map calls its own once, after its props and lamps are placed.
#pragma once

namespace sp {

class Engine;

void dressMissionCompound(Engine& e);
void dressMissionYard(Engine& e);

/// The arena's share: barrel chains and lamps along its walls, its floodlights flickering, a shot
/// target, a swivel sign and a start beacon near the start, and the zone plate.
void dressArena(Engine& e);

}  // namespace sp
