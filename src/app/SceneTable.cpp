#include "app/SceneTable.h"

#include "content/scenes/ArenaScene.h"
#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/KitTestMap.h"
#include "content/scenes/MissionMaps.h"
#include "platform/engine/Engine.h"

namespace sp {

void registerGameScenes(Engine& engine) {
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

}  // namespace sp
