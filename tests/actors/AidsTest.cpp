// Health-aid boxes and the patrol walker.
#include "ActorsFixture.h"
#include "platform/anim/AnimClip.h"
#include "platform/kit/KitAidPickup.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp::test {
namespace {

// These tests hurt the player by writing hitPoints directly and take boxes by calling Use, so
// distance never matters: the player stands at z -30 and the spots at z 5.
class HealthManagerTest : public ActorsFixture {
protected:
    // The manager goes on the player's own object. Spots lie 3 units apart and are turned 45
    // degrees about Y, so a box that failed to copy its spot's position or rotation would show up.
    // Each call replaces the player pointer.
    HealthManager& addManager(int spots, int threshold = 30, bool removeOnUse = true) {
        player = &addPlayer(vec3(0.f, 0.9f, -30.f));
        HealthManager& m = player->object().addComponent<HealthManager>();
        m.healththreshold = threshold;
        for (int i = 0; i < spots; ++i) {
            SceneObject& s = engine.createObject("BoxSpot" + std::to_string(i));
            s.transform().setPosition(vec3(3.f * static_cast<float>(i), 0.f, 5.f));
            s.transform().setEulerAngles(vec3(0.f, 45.f, 0.f));
            m.boxPositions.emplace_back(&s.transform());
        }
        // The build function runs later, when a box is placed, so it captures removeOnUse by
        // value; a reference to the parameter would dangle by then.
        m.healthAid = Template{"HealthAid", [removeOnUse](SceneObject& root) {
                                   root.addComponent<KitAidPickup>().removeOnUse = removeOnUse;
                               }};
        return m;
    }
    std::vector<KitAidPickup*> boxes() const { return engine.findObjectsOfType<KitAidPickup>(); }

    KitPlayer* player = nullptr;
};

TEST_F(HealthManagerTest, PlacesEveryBoxAtOnceAndReArmsThreeSecondsAfterTheLast) {
    HealthManager& m = addManager(3);
    step();
    EXPECT_TRUE(boxes().empty());
    // 20 is under the default threshold of 30, so the next frame places the whole set, one box for
    // each of the three spots.
    player->hitPoints = 20.f;
    step();
    auto placed = boxes();
    ASSERT_EQ(placed.size(), 3u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->healtmanager.get(), &m);
        EXPECT_EQ(placed[i]->transform().position(), vec3(3.f * static_cast<float>(i), 0.f, 5.f));
        EXPECT_NEAR(placed[i]->transform().eulerAngles().y, 45.f, 1e-3f);
    }
    // The player is still hurt during these five frames, so only the set already out holds back
    // another.
    step(5);
    EXPECT_EQ(boxes().size(), 3u) << "one set only";

    EXPECT_TRUE(placed[0]->Use(*player));
    EXPECT_TRUE(placed[1]->Use(*player));
    // Put back under 30, so the count below depends on the box still out and not on the player's
    // health.
    player->hitPoints = 20.f;  // still hurt
    run(5.0);
    EXPECT_EQ(boxes().size(), 1u) << "a box is still out: nothing new";

    EXPECT_TRUE(placed[2]->Use(*player));
    player->hitPoints = 20.f;
    // 2.9 s stops just short of the 3 s delay, and the 0.2 s after it carries the total to 3.1 s.
    run(2.9);
    EXPECT_TRUE(boxes().empty()) << "re-arming takes 3 s";
    run(0.2);
    EXPECT_EQ(boxes().size(), 3u) << "hurt still: a new set on the frame after re-arming";
}

TEST_F(HealthManagerTest, ThresholdItselfFullHealthUsesAndBoxesKeptOnUsePlaceNothingNew) {
    HealthManager& m = addManager(2, 30);
    // The comparison is strict: 30 against a threshold of 30 places nothing, while 29.5 does.
    player->hitPoints = 30.f;
    run(1.0);
    EXPECT_TRUE(boxes().empty()) << "exactly at the threshold";
    player->hitPoints = 29.5f;
    step();
    ASSERT_EQ(boxes().size(), 2u);
    player->hitPoints = player->maxHitPoints;
    EXPECT_FALSE(boxes()[0]->Use(*player)) << "full health: stays, no report";
    EXPECT_EQ(m.boxesPlaced(), 2);

    // The second half starts from an empty scene; the manager and player made above are not used
    // again.
    engine.clear();
    HealthManager& kept = addManager(1, 30, false);
    player->hitPoints = 10.f;
    step();
    ASSERT_EQ(boxes().size(), 1u);
    // With removeOnUse off, Use succeeds but the box stays and the manager hears nothing, so even
    // 5 s, longer than the re-arm delay, brings no second box.
    EXPECT_TRUE(boxes()[0]->Use(*player));
    player->hitPoints = 10.f;
    run(5.0);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(kept.boxesOut()) << "never reports, so never re-arms";
}

// Low health sets the flag even with no spots to fill. No box exists to report its use, so nothing
// clears it.
TEST_F(HealthManagerTest, NoSpotsSetsTheFlagAndNeverReArms) {
    HealthManager& m = addManager(0);
    player->hitPoints = 5.f;
    run(5.0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(m.boxesOut());
}

class PetrolingTest : public ActorsFixture {
protected:
    // Builds the walker and its points. Points are appended to route, so a test that makes a
    // second walker has to clear route first.
    Petroling& addWalker(const std::vector<vec3>& points, float speed, bool withEmpty = false) {
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject& p = engine.createObject("Point" + std::to_string(i));
            p.transform().setPosition(points[i]);
            route.emplace_back(&p.transform());
        }
        // Turns points 0, 1 into 0, empty, 1. It needs at least one point, since begin() + 1 is
        // not valid on an empty vector.
        if (withEmpty) route.insert(route.begin() + 1, Ref<Transform>());
        // Set up inactive, as a scene or template would: the walk starts at the creation step.
        SceneObject& o = engine.createObject("Walker");
        o.setActive(false);
        agent = &o.addComponent<NavMeshAgent>();
        anim = &o.addComponent<Animation>();
        for (const char* name : {"walk", "idle"}) {
            auto clip = std::make_shared<AnimClip>(name, 1.f, WrapMode::Loop);
            clip->addPosition("Body", 0.f, vec3(0.f));  // a part, so the clips never move the walker
            anim->addClip(clip);
        }
        auto& w = o.addComponent<Petroling>();
        w.petrolpoints = route;
        w.moveSpeed = speed;
        o.setActive(true);
        return w;
    }
    // The fallback matches no point used here, so a missing destination fails the comparison
    // instead of passing by chance.
    vec3 destination() const { return agent->destination().value_or(vec3(-999.f)); }
    void placeWalker(const vec3& p) { engine.find("Walker")->transform().setPosition(p); }

    std::vector<Ref<Transform>> route;
    NavMeshAgent* agent = nullptr;
    Animation* anim = nullptr;
};

TEST_F(PetrolingTest, TakesTheNextPointOnlyWhenStrictlyCloserAndWrapsAfterTheLast) {
    const std::vector<vec3> pts{vec3(0.f, 0.f, 10.f), vec3(10.f, 0.f, 10.f), vec3(10.f, 0.f, 0.f)};
    Petroling& w = addWalker(pts, 2.f);
    // 30 units from the first point, well beyond the switch distance of 2.5, so the index stays at
    // 0.
    placeWalker(vec3(0.f, 0.f, -20.f));
    step();
    EXPECT_EQ(destination(), pts[0]);
    EXPECT_FLOAT_EQ(agent->speed, 2.f);
    EXPECT_TRUE(anim->isPlaying("walk"));

    placeWalker(pts[0] + vec3(2.5f, 0.f, 0.f));  // exactly the switch distance: not yet
    run(0.4);
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_FLOAT_EQ(w.lastDistance(), 2.5f);

    // Walk the index up to the last point by standing at each in turn.
    placeWalker(pts[0]);
    // The points are 10 apart along the route, so standing on one can advance the index only once.
    run(0.2);
    EXPECT_EQ(w.currentIndex(), 1);
    placeWalker(pts[1]);
    run(0.2);
    EXPECT_EQ(w.currentIndex(), 2);
    // 2 units away is inside 2.5, so the last point counts as reached and the index wraps from 2
    // to 0.
    placeWalker(pts[2] + vec3(0.f, 0.f, 2.f));
    run(0.2);
    EXPECT_EQ(w.currentIndex(), 0) << "after the last point, the first";
    run(0.2);
    EXPECT_EQ(destination(), pts[0]) << "given at the following step";
}

TEST_F(PetrolingTest, OnePointSpeedZeroAnEmptyEntryAndNoPoints) {
    {
        // The walker starts 1 unit from its only point, so the point is reached at once and the
        // index wraps from 0 to 0. Speed 0 selects the idle clip.
        Petroling& w = addWalker({vec3(1.f, 0.f, 0.f)}, 0.f);
        run(1.0);
        EXPECT_EQ(w.currentIndex(), 0) << "a single point is taken again and again";
        EXPECT_FLOAT_EQ(agent->speed, 0.f);
        EXPECT_TRUE(anim->isPlaying("idle"));
    }
    engine.clear();
    // route belongs to the fixture and survives engine.clear(), so the old entries are dropped by
    // hand.
    route.clear();
    {
        // Points 0, empty, 1: once the walk reaches the empty entry it holds its last destination.
        Petroling& w = addWalker({vec3(0.f, 0.f, 1.f), vec3(9.f, 0.f, 9.f)}, 3.f, true);
        // Point 0 is 1 unit away, so the first step both sends the walker there and moves the
        // index on to the empty entry.
        step();
        EXPECT_EQ(w.currentIndex(), 1);
        placeWalker(vec3(50.f, 0.f, 50.f));
        run(2.0);
        EXPECT_EQ(w.currentIndex(), 1);
        EXPECT_EQ(destination(), vec3(0.f, 0.f, 1.f));
    }
    engine.clear();
    route.clear();
    {
        // Without points the idle clip plays in spite of a speed of 3, and the agent gets no
        // destination.
        addWalker({}, 3.f);
        run(1.0);
        EXPECT_TRUE(anim->isPlaying("idle"));
        EXPECT_FALSE(agent->destination());
    }
}

}  // namespace
}  // namespace sp::test
