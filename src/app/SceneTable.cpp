#include "app/SceneTable.h"

#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/KitTestMap.h"
#include "content/scenes/MissionMaps.h"
#include "platform/engine/Engine.h"

namespace sp {

void registerGameScenes(Engine& engine) {
    // Screens fill these as they land; the indices and the shop's name are fixed.
    const char* const names[] = {"Splash", "MainMenu", "GunSelection", "LevelSelection",
                                 "MissionCompound", "MissionYard", "Arena"};
    for (int i = 1; i < 7; ++i) engine.registerScene({i, names[i], [](Engine&) {}});
    engine.registerScene({kGunShopSceneIndex, kGunShopSceneName, buildGunShopScene});
    engine.registerScene({kLevelSelectionSceneIndex, kLevelSelectionSceneName, buildLevelSelectionScene});
    engine.registerScene({kMissionCompoundSceneIndex, kMissionCompoundSceneName, buildMissionCompound});
    engine.registerScene({kMissionYardSceneIndex, kMissionYardSceneName, buildMissionYard});
    engine.registerScene({kSplashSceneIndex, kSplashSceneName, buildSplashScene});
    engine.registerScene({kMainMenuSceneIndex, kMainMenuSceneName, buildMainMenuScene});
    // A development map for trying the first-person kit (--scene 7); no screen leads to it.
    registerKitTestScene(engine);
}

}  // namespace sp
