// The game's scenes by build index.
#pragma once

#include "content/art/PictureBank.h"

namespace sp {
class Engine;
/// Registers every scene of the game with the engine.
void registerGameScenes(Engine& engine);
/// Reads ahead what the first frame of the scene a run starts with will draw, off the game thread;
/// `ready` runs on that thread for each picture read.
void prefetchStartScene(int index, PictureReady ready = {});
}  // namespace sp
