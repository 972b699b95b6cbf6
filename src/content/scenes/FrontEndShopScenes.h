// The gun shop (scene 2, "GunSelection") and level selection (scene 3).
#pragma once

namespace sp {

class Engine;

inline constexpr int kGunShopSceneIndex = 2;
inline constexpr const char* kGunShopSceneName = "GunSelection";
inline constexpr int kLevelSelectionSceneIndex = 3;
inline constexpr const char* kLevelSelectionSceneName = "LevelSelection";

void buildGunShopScene(Engine& engine);
void buildLevelSelectionScene(Engine& engine);

}  // namespace sp
