/*
 * Fills the engine's scene registry with an index, a name and a build function for each screen and
 * map, and sets the two static hooks that lead to the settings screen.
 */
#include "app/SceneTable.h"

#include "arena/Pause.h"
#include "content/scenes/ArenaScene.h"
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
    // The hook takes onBack by value and moves it on, so the callable is handed over without a
    // second copy.
    Pause::openSettings = [](Engine& e, std::function<void()> onBack) { SettingsScreen::open(e, std::move(onBack)); };
    engine.registerScene({kSplashSceneIndex, kSplashSceneName, buildSplashScene});
    engine.registerScene({kMainMenuSceneIndex, kMainMenuSceneName, buildMainMenuScene});
    engine.registerScene({kGunShopSceneIndex, kGunShopSceneName, buildGunShopScene});
    engine.registerScene({kLevelSelectionSceneIndex, kLevelSelectionSceneName, buildLevelSelectionScene});
    engine.registerScene({kMissionCompoundSceneIndex, kMissionCompoundSceneName, buildMissionCompound});
    engine.registerScene({kMissionYardSceneIndex, kMissionYardSceneName, buildMissionYard});
    engine.registerScene({kArenaSceneIndex, kArenaSceneName, buildArenaScene});
    // A development map for trying the first-person kit (--scene 7); no screen leads to it.
    registerKitTestScene(engine);
}

void prefetchStartScene(int index, PictureReady ready) {
    // Any index but the splash scene's reads nothing ahead, and ready is then dropped without a
    // call, so nothing may wait for it.
    if (index == kSplashSceneIndex) prefetchSplashPictures(std::move(ready));
}

}  // namespace sp
