// The gun shop (scene 2, "GunSelection") and level selection (scene 3).
#pragma once

#include "ids/GameIds.h"

namespace sp {

class Engine;

void buildGunShopScene(Engine& engine);
void buildLevelSelectionScene(Engine& engine);

}  // namespace sp
