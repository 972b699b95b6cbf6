// The game's scenes by build index.
#pragma once

namespace sp {
class Engine;
/// Registers every scene of the game with the engine.
void registerGameScenes(Engine& engine);
}  // namespace sp
