#include "app/SceneTable.h"

#include "arena/Pause.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/KitTestMap.h"
#include "content/scenes/MissionMaps.h"
#include "content/scenes/SettingsScreenScene.h"
#include "frontend/SettingsScreen.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"

namespace sp {

void registerGameScenes(Engine& engine) {
    SettingsScreen::builder = buildSettingsScreen;
    Pause::openSettings = [](Engine& e, std::function<void()> onBack) { SettingsScreen::open(e, std::move(onBack)); };
    engine.registerScene({ids::kSplashScene, ids::kSplashSceneName, buildSplashScene});
    engine.registerScene({ids::kMainMenuScene, ids::kMainMenuSceneName, buildMainMenuScene});
    engine.registerScene({ids::kGunShopScene, ids::kGunShopSceneName, buildGunShopScene});
    engine.registerScene({ids::kLevelSelectionScene, ids::kLevelSelectionSceneName, buildLevelSelectionScene});
    engine.registerScene({ids::kMissionCompoundScene, ids::kMissionCompoundSceneName, buildMissionCompound});
    engine.registerScene({ids::kMissionYardScene, ids::kMissionYardSceneName, buildMissionYard});
    engine.registerScene({ids::kArenaScene, ids::kArenaSceneName, buildArenaScene});
    // A development map for trying the first-person kit (--scene 7); no screen leads to it.
    registerKitTestScene(engine);
}

void prefetchStartScene(int index, PictureReady ready) {
    if (index == ids::kSplashScene) prefetchSplashPictures(std::move(ready));
}

}  // namespace sp
