// The boss robot's walker, turret and gun.
#include "ActorsFixture.h"
#include "mission/Constants.h"
#include "platform/nav/scene/NavComponents.h"

namespace sp::test {
namespace {

// Puts the robot's walker, gun and turret in an otherwise bare scene and steps it frame by frame,
// so that each change can be tied to a distance, a count of frames or an angle. Walker and gun
// share one object, and the gun holds a reference to the walker, whose CanShoot says whether the
// player is in range. The turret is tried alone on a robot of its own. The tests place the player
// first, then the robot at the origin facing +Z, and nothing happens until a frame is stepped.
class RobotCombatTest : public ActorsFixture {
protected:
    /// A robot with agent, animator ("CanWalk"), walker and a gun whose muzzle sits 2 m up looking
    /// along +Z, with two flashes and two lights.
    void addFighter(const vec3& at) {
        Robot_Destroy& robot = addRobot(at);
        SceneObject& o = robot.object();
        agent = &o.addComponent<NavMeshAgent>();
        anim = &o.addComponent<StateAnimator>();
        anim->machine.addBool("CanWalk");
        move = &o.addComponent<Robot_Move>();
        move->stop_distance = 10.f;
        move->shoot_distance = 20.f;
        gun = &o.addComponent<Robot_Gun>();
        gun->robot_move = move;
        gun->damage = 7;
        // Zero spread makes the shots repeatable: a shot leaves the muzzle straight ahead, so the
        // hit point can be compared with exact coordinates.
        gun->Accuracy = 0.f;
        SceneObject& muzzle = engine.createObject("Muzzle0", &o.transform());
        muzzle.transform().setLocalPosition(vec3(0.f, 2.f, 1.5f));
        gun->spawn = &muzzle.transform();
        for (int i = 0; i < 2; ++i) {
            SceneObject& f = engine.createObject("Flash" + std::to_string(i), &muzzle.transform());
            flashes[i] = &f.addComponent<ParticleSystem>();
            gun->_MuzzleFlash.emplace_back(&f.transform());
            lights[i] = &f.addComponent<SceneLight>();
            gun->_Light.emplace_back(lights[i]);
        }
    }
    bool flashing() const { return flashes[0]->isEmitting() && flashes[1]->isEmitting(); }

    NavMeshAgent* agent = nullptr;
    StateAnimator* anim = nullptr;
    Robot_Move* move = nullptr;
    Robot_Gun* gun = nullptr;
    ParticleSystem* flashes[2] = {};
    SceneLight* lights[2] = {};
};

TEST_F(RobotCombatTest, WalksStandsAndShootsByDistanceWithTheLimitsIncluded) {
    struct Case {
        float metres;
        bool walks, shoots;
    };
    // With stop_distance 10 and shoot_distance 20, walking needs more than 10 m and shooting at
    // most 20 m. Exactly 10 therefore stands still, exactly 20 still shoots, and 20.01 no longer
    // does.
    for (const Case& c : {Case{15.f, true, true}, Case{8.f, false, true}, Case{25.f, true, false},
                          Case{10.f, false, true}, Case{20.f, true, true}, Case{20.01f, true, false}}) {
        // Each case starts from an empty scene, so the last case's player and robot cannot affect
        // the distance. addFighter then points the fixture's members at the new components.
        engine.clear();
        addPlayer(vec3(0.f, 0.f, c.metres));
        addFighter(vec3(0.f));
        step();
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(anim->getBool("CanWalk"), c.walks);
        EXPECT_EQ(agent->isStopped(), !c.walks);
        EXPECT_EQ(move->CanShoot, c.shoots);
    }
}

TEST_F(RobotCombatTest, TravelRenewsTheWalkEveryHalfSecondUntilGameOver) {
    addPlayer(vec3(0.f, 0.f, 8.f));  // within stop_distance: stopped on every frame
    addFighter(vec3(0.f));
    step();
    EXPECT_TRUE(agent->isStopped());
    // The destination is set even though the agent is stopped, so being within stop_distance holds
    // back the movement and not the choice of target.
    ASSERT_TRUE(agent->destination());
    EXPECT_EQ(*agent->destination(), vec3(0.f, 0.f, 8.f));

    // Step away out of range, then end the mission: the step does nothing more.
    engine.findWithTag("Player")->transform().setPosition(vec3(0.f, 0.f, 30.f));
    // At 30 m a working step would clear CanShoot, set CanWalk and move the destination, so each
    // of the three checks below would fail if anything still ran. One second also spans two of the
    // half-second renewals.
    Constants::isgameover = true;
    run(1.0, 0.05);
    EXPECT_TRUE(move->CanShoot) << "keeps its last value";
    EXPECT_FALSE(anim->getBool("CanWalk"));
    EXPECT_EQ(*agent->destination(), vec3(0.f, 0.f, 8.f)) << "the travel routine has stopped";
}

TEST_F(RobotCombatTest, GunFiresOnlyOnceTheTimerExceedsTheRateWithLightsForTheFollowingFrame) {
    KitPlayer& player = addPlayer(vec3(0.f, 2.f, 15.f));
    addFighter(vec3(0.f));
    gun->RateOfSpeed = 0.5f;
    const double dt = 0.125;  // exact in binary: the timer meets 0.5 exactly on the fourth frame
    std::vector<int> shotFrames;
    std::vector<int> litFrames;
    for (int f = 1; f <= 11; ++f) {
        const int before = gun->shotsFired();
        step(1, dt);
        if (gun->shotsFired() > before) {
            shotFrames.push_back(f);
            EXPECT_TRUE(flashing()) << "frame " << f;
        } else {
            EXPECT_FALSE(flashes[0]->isEmitting()) << "frame " << f;
        }
        if (lights[0]->range == 5.f && lights[1]->range == 5.f)
            litFrames.push_back(f);
        else
            EXPECT_EQ(lights[0]->range, 0.f);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{5, 10}));
    EXPECT_EQ(litFrames, (std::vector<int>{6, 11}));
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f - 2 * 7.f);
    ASSERT_TRUE(gun->lastHit());
    EXPECT_NEAR(gun->lastHit()->point.x, 0.f, 1e-4f) << "no spread with Accuracy 0";
    EXPECT_NEAR(gun->lastHit()->point.y, 2.f, 1e-4f);
}

TEST_F(RobotCombatTest, ADeadPlayerOrAWallInTheWayTakesNoShots) {
    KitPlayer& player = addPlayer(vec3(0.f, 2.f, 15.f));
    addFighter(vec3(0.f));
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition(vec3(0.f, 2.f, 8.f));
    wall.addComponent<BoxCollider>(vec3(4.f, 4.f, 0.5f));
    run(2.0, 0.05);
    // Several shots must have been fired, or the unhurt player below would prove nothing about the
    // wall.
    EXPECT_GT(gun->shotsFired(), 2);
    EXPECT_FLOAT_EQ(player.hitPoints, 100.f) << "the wall takes them";
    ASSERT_TRUE(gun->lastHit());
    EXPECT_EQ(gun->lastHit()->object, &wall);

    engine.destroy(wall);
    step();
    player.dead = true;
    // The count is taken after the wall has gone and the player is dead, so a shot fired during
    // the step between does not matter.
    const int shots = gun->shotsFired();
    run(2.0, 0.05);
    EXPECT_EQ(gun->shotsFired(), shots);
    EXPECT_FALSE(flashes[0]->isEmitting());
    EXPECT_TRUE(move->CanShoot) << "the walker goes on";
}

TEST_F(RobotCombatTest, TurretCoversTheSameShareOfTheRemainingTurnEachFrame) {
    addPlayer(vec3(10.f, 0.f, 0.f));
    SceneObject& robot = engine.createObject("Robot");
    auto& rot = robot.addComponent<Robot_RotateTop>();
    Transform& top = engine.createObject("top", &robot.transform()).transform();
    rot.top = &top;
    rot.RotationSpeedTop = 5.f;
    step(1, 0.1);  // share 0.5: half of the 90 degree turn to the player on +X
    EXPECT_NEAR(top.eulerAngles().y, 45.f, 1e-3f);
    // The share is taken of what remains: half of the last 45 degrees is 22.5, giving 67.5.
    step(1, 0.1);
    EXPECT_NEAR(top.eulerAngles().y, 67.5f, 1e-3f);
    rot.RotationSpeedTop = 100.f;  // share clamped to 1: there at once
    step(1, 0.1);
    EXPECT_NEAR(top.eulerAngles().y, 90.f, 1e-3f);

    // A player above the turret pitches it up too.
    engine.findWithTag("Player")->transform().setPosition(vec3(10.f, 10.f, 0.f));
    // The share is still 1, so one frame completes the pitch. The player is now as high as he is
    // far, which puts the upward part of the forward vector near 0.71.
    step(1, 0.1);
    EXPECT_GT(glm::dot(top.forward(), kUp), 0.5f);
}

}  // namespace
}  // namespace sp::test
