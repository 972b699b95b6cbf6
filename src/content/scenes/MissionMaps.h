// The two mission maps: a walled desert compound for levels 1-10 (scene 4) and an industrial yard
// for levels 11-20 (scene 5). Each holds the player, cover, spawn points, a patrol route, the
// mission controller and wave spawner on "EnemyManager", and the mission HUD.
#pragma once

#include "ids/GameIds.h"

namespace sp {

class Engine;

/// Builds the compound into the scene being loaded (scene 4's build step).
void buildMissionCompound(Engine& engine);
/// Builds the yard into the scene being loaded (scene 5's build step).
void buildMissionYard(Engine& engine);

}  // namespace sp
