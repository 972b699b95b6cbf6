#include "app/SceneTable.h"

#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/KitTestMap.h"
#include "content/scenes/MissionMaps.h"
#include "content/scenes/SettingsScreenScene.h"
#include "frontend/SettingsScreen.h"
#include "platform/engine/Engine.h"

namespace sp {

void registerGameScenes(Engine& engine) {
    SettingsScreen::builder = buildSettingsScreen;
    engine.registerScene({kSplashSceneIndex, kSplashSceneName, buildSplashScene});
    engine.registerScene({kMainMenuSceneIndex, kMainMenuSceneName, buildMainMenuScene});
    engine.registerScene({kGunShopSceneIndex, kGunShopSceneName, buildGunShopScene});
    engine.registerScene({kLevelSelectionSceneIndex, kLevelSelectionSceneName, buildLevelSelectionScene});
    engine.registerScene({kMissionCompoundSceneIndex, kMissionCompoundSceneName, buildMissionCompound});
    engine.registerScene({kMissionYardSceneIndex, kMissionYardSceneName, buildMissionYard});
    // The arena keeps its index; its scene comes with the arena's own work.
    engine.registerScene({6, "Arena", [](Engine&) {}});
    // A development map for trying the first-person kit (--scene 7); no screen leads to it.
    registerKitTestScene(engine);
}

}  // namespace sp
