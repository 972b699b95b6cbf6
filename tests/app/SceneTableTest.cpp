// The scenes the app registers are the ones the shared ids name, at the same build indices.
#include "app/SceneTable.h"

#include <gtest/gtest.h>

#include "ids/GameIds.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class SceneTableTest : public EngineFixture {};

TEST_F(SceneTableTest, RegistersEverySharedSceneIdUnderItsName) {
    struct Id {
        int index;
        const char* name;
    };
    const Id ids[] = {
        {ids::kSplashScene, ids::kSplashSceneName},
        {ids::kMainMenuScene, ids::kMainMenuSceneName},
        {ids::kGunShopScene, ids::kGunShopSceneName},
        {ids::kLevelSelectionScene, ids::kLevelSelectionSceneName},
        {ids::kMissionCompoundScene, ids::kMissionCompoundSceneName},
        {ids::kMissionYardScene, ids::kMissionYardSceneName},
        {ids::kArenaScene, ids::kArenaSceneName},
        {ids::kKitTestScene, ids::kKitTestSceneName},
    };
    registerGameScenes(engine);
    EXPECT_EQ(engine.sceneCount(), static_cast<int>(std::size(ids))) << "a scene without a shared id";
    for (const Id& id : ids) {
        const SceneInfo* byIndex = engine.sceneInfo(id.index);
        ASSERT_NE(byIndex, nullptr) << id.name;
        EXPECT_EQ(byIndex->name, id.name) << "build index " << id.index;
        const SceneInfo* byName = engine.sceneInfo(id.name);
        ASSERT_NE(byName, nullptr) << id.name;
        EXPECT_EQ(byName->index, id.index) << id.name;
        EXPECT_TRUE(byIndex->build) << id.name;
    }
}

}  // namespace
}  // namespace sp::test
