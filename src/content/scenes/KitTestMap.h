// A small walled yard for trying the first-person kit: buildings, cover, the player, four enemies
// (one on patrol) and two first-aid boxes.
#pragma once

#include "ids/GameIds.h"

namespace sp {

class Engine;

/// Registers the kit test map with the engine as build index 7, "KitTest".
void registerKitTestScene(Engine& engine);

/// Builds the map into the scene being loaded (the registered scene's build step).
void buildKitTestMap(Engine& engine);

}  // namespace sp
