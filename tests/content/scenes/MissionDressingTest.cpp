// The dressing as the maps place it: barrels close enough to chain, the props and effects each map
// carries, lamps that are lit, grenades that burst into a blast, and the shop's turnable gun.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/scenes/MissionMaps.h"
#include "dressing/ExampleScript.h"
#include "dressing/ImpactAudio.h"
#include "dressing/Lightflicker.h"
#include "dressing/Rotate.h"
#include "dressing/Text_balance.h"
#include "dressing/breakablelight.h"
#include "dressing/crate.h"
#include "dressing/explosive.h"
#include "dressing/gui_balance.h"
#include "dressing/rotate_drag.h"
#include "ids/GameIds.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class DressedSceneTest : public EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    DressedSceneTest() {
        Options o;
        o.headless = true;
        o.prefsPath = tempFile("prefs.sqlite");
        EXPECT_TRUE(setUpGame(engine, o, nullptr));
    }
    template <class T>
    int count() const {
        return static_cast<int>(engine.findObjectsOfType<T>().size());
    }
};

// The longest run of barrels in which each stands within reach of a blast of the one before.
int longestChain(const std::vector<explosive*>& barrels, float reach) {
    int best = 0;
    for (size_t start = 0; start < barrels.size(); ++start) {
        std::vector<bool> in(barrels.size(), false);
        in[start] = true;
        int size = 1;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < barrels.size(); ++i) {
                if (in[i]) continue;
                for (size_t j = 0; j < barrels.size(); ++j)
                    if (in[j] &&
                        glm::length(barrels[i]->transform().position() - barrels[j]->transform().position()) <= reach) {
                        in[i] = grew = true;
                        ++size;
                        break;
                    }
            }
        }
        best = std::max(best, size);
    }
    return best;
}

TEST_P(DressedSceneTest, MissionMapCarriesItsDressing) {
    // Written before the load so that anything reading the level while the scene comes up sees
    // level 1.
    engine.prefs().setInt("currentLevel", 1);
    ASSERT_TRUE(engine.loadSceneNow(GetParam()));
    engine.runFrame(1.0 / 60.0);

    EXPECT_GE(longestChain(engine.findObjectsOfType<explosive>(), 4.5f), 3);
    EXPECT_GE(count<crate>(), 3);
    EXPECT_GE(count<breakablelight>(), 2);
    // A crate counts as loose only if the same object has both a body to be pushed and the impact
    // sound.
    int loose = 0;
    for (crate* c : engine.findObjectsOfType<crate>())
        if (c->object().getComponent<Rigidbody>() && c->object().getComponent<ImpactAudio>()) ++loose;
    EXPECT_GE(loose, 1);
    // This loop passes on a map without flickering lights, so the count after it is what demands
    // at least two.
    for (Lightflicker* f : engine.findObjectsOfType<Lightflicker>()) EXPECT_TRUE(f->object().getComponent<SceneLight>());
    EXPECT_GE(count<Lightflicker>(), 2);
    EXPECT_EQ(count<Rotate>(), 1);
    // Must stop the test on failure, because the next line dereferences the object found.
    ASSERT_EQ(count<ExampleScript>(), 1);
    EXPECT_TRUE(engine.findObjectOfType<ExampleScript>()->texture()) << "painted on its first frame";
    EXPECT_EQ(count<gui_balance>(), 1);
    EXPECT_EQ(count<Text_balance>(), 1);

    // Every street lamp of the map is lit.
    for (int i = 0; SceneObject* lamp = engine.findAny("Lamp" + std::to_string(i)); ++i)
        EXPECT_TRUE(lamp->getComponentInChildren<SceneLight>()) << lamp->name();

    KitWeaponGrenades* grenades = engine.findObjectOfType<KitWeaponGrenades>(true);
    ASSERT_TRUE(grenades);
    // No frame runs after this, so the grenade is inspected just as instantiated and does not get
    // to burst here.
    SceneObject* g = engine.instantiate(grenades->grenadeTemplate, vec3(0.f, 50.f, 0.f), quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_TRUE(g && g->getComponent<KitGrenade>());
    EXPECT_EQ(g->getComponent<KitGrenade>()->explosionTemplate.name, "Blast");
}

INSTANTIATE_TEST_SUITE_P(Maps, DressedSceneTest, ::testing::Values(ids::kMissionCompoundScene, ids::kMissionYardScene));

// Inherits the parameterised fixture only for its setup. Its tests use TEST_F and have no
// parameter, so they must not call GetParam().
class DressedShopTest : public DressedSceneTest {};

TEST_F(DressedShopTest, EveryGunOnShowTurnsByDragging) {
    ASSERT_TRUE(engine.loadSceneNow(2));
    for (int i = 0; i < 4; ++i) {
        SceneObject* pivot = engine.findAny("Cars" + std::to_string(i));
        ASSERT_TRUE(pivot);
        rotate* r = pivot->getComponent<rotate>();
        ASSERT_TRUE(r) << pivot->name();
        EXPECT_GT(r->lerpSpeed, 0.f);
        // No frame has run since the load, so this is the angle the gun starts with.
        EXPECT_FLOAT_EQ(r->xDeg, 180.f) << "faces the customer before any drag";
    }
}

TEST_F(DressedShopTest, TheMenuYardsLampsFlickerOutOfStep) {
    ASSERT_TRUE(engine.loadSceneNow(1));
    engine.runFrame(1.0 / 60.0);
    std::vector<Lightflicker*> lamps;
    // Filters by object name, since other flickering lights in the scene would upset the count of
    // two.
    for (Lightflicker* f : engine.findObjectsOfType<Lightflicker>())
        if (f->object().name() == "LampLight") lamps.push_back(f);
    ASSERT_EQ(lamps.size(), 2u);
    // Different noise rows are what set the two lamps apart; which lamp comes first in the list
    // does not matter.
    EXPECT_NE(lamps[0]->noiseRow(), lamps[1]->noiseRow());
}

}  // namespace
}  // namespace sp::test
