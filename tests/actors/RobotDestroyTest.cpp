// The boss robot's health: its label, death, the kill report, the wreck's pose and "Score".
#include <cmath>
#include <limits>

#include "ActorsFixture.h"
#include "mission/Enemy.h"

namespace sp::test {
namespace {

class RobotDestroyTest : public ActorsFixture {
protected:
    /// A spawner that never starts (its object is inactive): spawn number 0, kills counted.
    Enemy& idleSpawner(const std::string& name) {
        SceneObject& o = engine.createObject(name);
        o.setActive(false);
        return o.addComponent<Enemy>();
    }
    static std::string label(const Robot_Destroy& r) { return r.robot_health->text; }
    /// A label outside the robot, so it can be read after the robot has gone.
    TextLabel3D& detachedLabel(Robot_Destroy& r) {
        auto& l = engine.createObject("DetachedLabel").addComponent<TextLabel3D>();
        r.robot_health = &l;
        return l;
    }
};

TEST_F(RobotDestroyTest, DiesOnTheFrameItIsNotAboveZeroReportingOnceToItsOwnSpawner) {
    addPlayer(vec3(0.f, 0.9f, -20.f));
    Enemy& mine = idleSpawner("Spawner");
    Enemy& other = idleSpawner("OtherSpawner");  // same spawn number, never told of this robot
    Robot_Destroy& robot = addRobot(vec3(0.f));
    robot.object().sendMessage("setName", 0);
    robot.object().sendMessage("Set_enemyRef", Ref<Component>(&mine));
    Ref<SceneObject> body = &robot.object();

    step();
    EXPECT_EQ(label(robot), "100");
    EXPECT_TRUE(robot.targetAlive());

    robot.targetHit("body", KitHit{.damage = 60.f});  // as a drive "hit" delivers it
    robot.ReceiveDamage(40.f);                        // the same frame: it adds up
    EXPECT_EQ(engine.prefs().getInt("Score"), 0) << "nothing happens between frames";
    ASSERT_TRUE(engine.find("BossRobot"));
    // The label is written before the death test, so the dying frame shows the final value.
    TextLabel3D& shown = detachedLabel(robot);
    step();
    EXPECT_EQ(shown.text, "0");
    EXPECT_FALSE(body) << "removed at the end of the dying frame";
    EXPECT_EQ(mine.TotalDied(), 1);
    EXPECT_EQ(other.TotalDied(), 0);
    EXPECT_EQ(engine.prefs().getInt("Score"), 1);

    step(10);
    EXPECT_EQ(mine.TotalDied(), 1) << "reported once";
    EXPECT_EQ(engine.prefs().getInt("Score"), 1);
}

TEST_F(RobotDestroyTest, LabelOfTheDyingFrameAndTheDeathTestForEdgeValues) {
    struct Case {
        float health;
        const char* text;
        bool dies;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.001f, "0.001", false}, Case{87.5f, "87.5", false}, Case{1234567.f, "1234567", false},
                          Case{0.f, "0", true}, Case{-12.25f, "-12.25", true}, Case{nan, "nan", true}}) {
        engine.clear();
        engine.prefs().setInt("Score", 5);
        // Set before its first frame: a robot created dead dies on that frame.
        Robot_Destroy& robot = addRobot(vec3(0.f), c.health);
        TextLabel3D& shown = detachedLabel(robot);
        Ref<Robot_Destroy> alive = &robot;
        step();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(static_cast<bool>(alive), !c.dies);
        EXPECT_EQ(engine.prefs().getInt("Score"), c.dies ? 6 : 5) << "no spawner: still counted";
    }
    // A count at the top of the range stays there: it never wraps negative.
    engine.clear();
    engine.prefs().setInt("Score", std::numeric_limits<int>::max());
    addRobot(vec3(0.f), 0.f);
    step();
    EXPECT_EQ(engine.prefs().getInt("Score"), std::numeric_limits<int>::max());
    EXPECT_EQ(Robot_Destroy::healthText(100.f), "100");
    EXPECT_EQ(Robot_Destroy::healthText(-12.25f), "-12.25");
    EXPECT_EQ(Robot_Destroy::healthText(2.f / 3.f), "0.6666667");
}

TEST_F(RobotDestroyTest, DamageByDistanceDividesByMetresToThePlayer) {
    struct Case {
        float metres;
        float expected;
    };
    for (const Case& c : {Case{10.f, 95.f}, Case{0.5f, 0.f}, Case{0.f, -std::numeric_limits<float>::infinity()}}) {
        engine.clear();
        KitPlayer& player = addPlayer(vec3(0.f));
        Robot_Destroy& robot = addRobot(vec3(c.metres, 0.f, 0.f));
        step();  // the first frame finds the player behind the camera
        robot.ReceiveDamageonDistance(50.f);
        EXPECT_EQ(robot.Robot_health, c.expected) << c.metres << " m";
        (void)player;
    }
    // The last case: minus infinity is not above zero, so the next frame kills it.
    Ref<SceneObject> body = engine.find("BossRobot");
    step();
    EXPECT_FALSE(body);
    EXPECT_EQ(engine.prefs().getInt("Score"), 1);
}

TEST_F(RobotDestroyTest, DamageByDistanceWithoutAPlayerIsLoggedAndIgnored) {
    Robot_Destroy& robot = addRobot(vec3(0.f));
    step();
    takeLogLines();
    robot.object().sendMessage("ReceiveDamageonDistance", 50.f);
    EXPECT_EQ(robot.Robot_health, 100.f);
    EXPECT_EQ(logsWith("no player").size(), 1u);
    robot.object().sendMessage("ReceiveDamage", 30);
    EXPECT_EQ(robot.Robot_health, 70.f) << "by name, with a whole number";
}

TEST_F(RobotDestroyTest, TheWreckTakesTheRobotsPosePartByPart) {
    // Robot: root > Body > top, and a part the wreck lacks; the wreck: root > Body > top, Scrap.
    Robot_Destroy& robot = addRobot(vec3(3.f, 0.f, 7.f));
    Transform& root = robot.transform();
    root.setEulerAngles(vec3(0.f, 30.f, 0.f));
    Transform& body = engine.createObject("Body", &root).transform();
    body.setLocalPosition(vec3(0.f, 2.6f, 0.f));
    body.setLocalEulerAngles(vec3(5.f, 0.f, 0.f));
    Transform& top = engine.createObject("top", &body).transform();
    top.setLocalPosition(vec3(0.f, 0.55f, 0.f));
    top.setLocalEulerAngles(vec3(-10.f, 70.f, 0.f));
    engine.createObject("Antenna", &top);

    const vec3 scrapOffset(0.4f, 0.2f, -0.3f);
    robot.ragdoll = Template{"Wreck", [scrapOffset](SceneObject& w) {
                                 Engine& e = w.engine();
                                 Transform& b = e.createObject("Body", &w.transform()).transform();
                                 b.setLocalPosition(vec3(0.f, 1.f, 0.f));
                                 Transform& t = e.createObject("top", &b).transform();
                                 t.setLocalPosition(vec3(0.f, 0.3f, 0.f));
                                 e.createObject("Scrap", &b).transform().setLocalPosition(scrapOffset);
                             }};
    const vec3 topPos = top.position();
    const quat topRot = top.rotation();
    const vec3 bodyPos = body.position();
    const quat bodyRot = body.rotation();
    robot.Robot_health = 0.f;
    step();

    SceneObject* wreck = engine.find("Wreck(Clone)");
    ASSERT_TRUE(wreck);
    Transform* wBody = wreck->transform().find("Body");
    Transform* wTop = wreck->transform().find("Body/top");
    Transform* wScrap = wreck->transform().find("Body/Scrap");
    ASSERT_TRUE(wBody && wTop && wScrap);
    auto near = [](const vec3& a, const vec3& b) { return glm::length(a - b) < 1e-4f; };
    auto same = [](const quat& a, const quat& b) { return std::fabs(glm::dot(a, b)) > 1.f - 1e-5f; };
    EXPECT_TRUE(near(wreck->transform().position(), vec3(3.f, 0.f, 7.f)));
    EXPECT_TRUE(near(wBody->position(), bodyPos));
    EXPECT_TRUE(same(wBody->rotation(), bodyRot));
    EXPECT_TRUE(near(wTop->position(), topPos));
    EXPECT_TRUE(same(wTop->rotation(), topRot));
    EXPECT_TRUE(near(wScrap->localPosition(), scrapOffset)) << "no namesake: keeps its template offset";
    EXPECT_TRUE(near(wScrap->position(), wBody->transformPoint(scrapOffset)));
}

TEST_F(RobotDestroyTest, ListsAsABossTargetUntilItDies) {
    Robot_Destroy& robot = addRobot(vec3(1.f, 0.f, 2.f));
    EXPECT_TRUE(robot.targetIsBoss());
    EXPECT_EQ(robot.targetPosition(), vec3(1.f, 0.f, 2.f));
    EXPECT_TRUE(robot.targetHit("anything", KitHit{.damage = 100.f}));
    EXPECT_EQ(robot.targetHealth(), 0.f);
    EXPECT_FALSE(robot.targetAlive()) << "no longer listed once not above zero";
}

}  // namespace
}  // namespace sp::test
