// Explosion areas and one-shot blasts, and the random clip pick they share.
#include <set>

#include "ActorsFixture.h"
#include "platform/audio/Clip.h"

namespace sp::test {
namespace {

/// The arena player's health as the area sees it: a component named "Health" answering "Del".
struct Health : Component {
    int deleted = 0;
    Health() {
        // Counts calls, so a test can compare the number with the frames stepped.
        exposeMethod("Del", [this] { ++deleted; });
    }
};

/// A breakable prop: answers "Damage".
struct DamageReceiver : Component {
    std::vector<float> taken;
    DamageReceiver() {
        // Keeps each amount in order of arrival, which lets a test check both how often damage
        // came and how much.
        exposeMethod("Damage", [this](const MessageArg& a) { taken.push_back(messageFloat(a)); });
    }
};

class ExplosionTest : public ActorsFixture {
protected:
    // The area removes itself after a short life, so a test that looks at it later has to hold a
    // Ref and not the returned reference.
    SceneObject& addArea(const vec3& at, float radius = 5.f) {
        SceneObject& o = engine.createObject("PhysicalExplosion");
        o.transform().setPosition(at);
        auto& area = o.addComponent<Explosion>();
        area.Radius = radius;
        area.Force = 400.f;
        return o;
    }
    // Each clip is a separate object, which matters because the tests tell clips apart by pointer.
    static std::vector<ClipPtr> clips(int n) {
        std::vector<ClipPtr> out;
        for (int i = 0; i < n; ++i) out.push_back(makeClip("boom" + std::to_string(i), std::vector<float>(441, 0.2f)));
        return out;
    }
};

TEST_F(ExplosionTest, AreaHurtsARobotOnEveryFrameOfItsLifeAndOncePerCollider) {
    // 10000 health outlasts the area: at 40 a frame, 11 frames take only 440.
    Robot_Destroy& robot = addRobot(vec3(2.f, 0.f, 0.f), 10000.f);
    robot.explosion_damage = 20;
    // A second collider on the robot's own object counts again; one on a child part does not.
    robot.object().addComponent<SphereCollider>(0.5f, vec3(0.f, 1.f, 0.f));
    // Two colliders on the root at 20 each make 40 a frame; if the leg counted too, the first
    // check would see 60.
    SceneObject& part = engine.createObject("Leg", &robot.transform());
    part.addComponent<SphereCollider>(0.5f);
    Ref<SceneObject> area = &addArea(vec3(0.f));

    const double dt = 0.02;
    step(1, dt);
    EXPECT_FLOAT_EQ(robot.Robot_health, 10000.f - 40.f);
    int frames = 1;
    // The limit of 100 frames ends the loop even if the area never goes away.
    while (area && frames < 100) {
        step(1, dt);
        ++frames;
    }
    EXPECT_FALSE(area) << "gone after its 0.2 s";
    // Removal comes at the end of the frame on which its 0.2 s are up; that frame still counts.
    EXPECT_GE(frames, 10);
    // 0.2 s at 0.02 s a frame is 10 frames; one more is allowed because the summed float time may
    // fall just short of 0.2.
    EXPECT_LE(frames, 11);
    EXPECT_FLOAT_EQ(robot.Robot_health, 10000.f - 40.f * static_cast<float>(frames));
}

TEST_F(ExplosionTest, ARobotOfHundredDiesUnderAnAreaOfTwentyPerFrame) {
    // The robot has its default 100 health and one collider, so five hits of 20 use it up while
    // the area still lives. The score must rise by one only, although the area goes on after that.
    Robot_Destroy& robot = addRobot(vec3(1.f, 0.f, 0.f));
    robot.explosion_damage = 20;
    Ref<SceneObject> body = &robot.object();
    addArea(vec3(0.f));
    run(0.3, 0.02);
    EXPECT_FALSE(body);
    EXPECT_EQ(engine.prefs().getInt("Score"), 1);
}

TEST_F(ExplosionTest, LooseningPropsGetABodyOnTheFirstFrameAndArePushedOnEvery) {
    SceneObject& floor = engine.createObject("Floor");
    // The box is 1 high and centred at -0.5, so its top is at y 0, where the crate and the post
    // stand.
    floor.addComponent<BoxCollider>(vec3(40.f, 1.f, 40.f), vec3(0.f, -0.5f, 0.f));
    SceneObject& crate = engine.createObject("Crate");
    crate.setTag("CanBeRigidbody");
    crate.transform().setPosition(vec3(2.f, 0.5f, 0.f));
    crate.addComponent<BoxCollider>(vec3(1.f));
    SceneObject& fixed = engine.createObject("Post");  // untagged: stays as it is
    fixed.transform().setPosition(vec3(-2.f, 0.5f, 0.f));
    fixed.addComponent<BoxCollider>(vec3(0.3f, 1.f, 0.3f));
    // Frames without an area show that the tag alone gives the crate no body.
    step(3, 0.02);
    ASSERT_FALSE(crate.getComponent<Rigidbody>());

    // Level with the crate's centre, so the push runs along +X. The post is just as far away on
    // the other side, so only its missing tag spares it.
    addArea(vec3(0.f, 0.5f, 0.f));
    step(1, 0.02);
    Rigidbody* rb = crate.getComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_FALSE(fixed.getComponent<Rigidbody>());
    step(1, 0.02);
    const float early = rb->velocity().x;
    EXPECT_GT(early, 0.f) << "pushed away from the centre";
    // The floor can only slow the crate, so a higher speed after these frames means that the area
    // pushed again.
    step(4, 0.02);
    EXPECT_GT(rb->velocity().x, early) << "pushed again on later frames";
    EXPECT_NEAR(fixed.transform().position().x, -2.f, 1e-5f);
}

TEST_F(ExplosionTest, AreaTellsTheArenaHealthOnItsObjectEachFrame) {
    SceneObject& p = engine.createObject("ArenaPlayer");
    p.transform().setPosition(vec3(1.f, 0.f, 0.f));
    p.addComponent<CapsuleCollider>(0.4f, 1.8f);
    Health& health = p.addComponent<Health>();
    SceneObject& bystander = engine.createObject("Bystander");  // no Health: left alone
    bystander.addComponent<SphereCollider>(0.5f);
    addArea(vec3(0.f));
    step(1, 0.02);
    // One call a frame: 1 after the first frame, 3 after two more.
    EXPECT_EQ(health.deleted, 1);
    step(2, 0.02);
    EXPECT_EQ(health.deleted, 3);
    // The return value tells whether a Health was found on the object.
    EXPECT_FALSE(Explosion::tellArenaHealth(bystander));
}

TEST_F(ExplosionTest, BlastPushesOnceSendsDamageUpwardsPerColliderAndGoesAfterItsWait) {
    // A prop whose receiver sits on the parent, with two colliders on a child in the radius.
    SceneObject& prop = engine.createObject("Barrel");
    // The parent has no collider of its own, so damage can reach this receiver only by travelling
    // up from the shell.
    DamageReceiver& receiver = prop.addComponent<DamageReceiver>();
    SceneObject& shell = engine.createObject("Shell", &prop.transform());
    shell.transform().setPosition(vec3(1.f, 0.f, 0.f));
    shell.addComponent<SphereCollider>(0.3f);
    shell.addComponent<SphereCollider>(0.3f, vec3(0.f, 0.5f, 0.f));
    SceneObject& ball = engine.createObject("Ball");
    ball.transform().setPosition(vec3(0.f, 0.f, 2.f));
    ball.addComponent<SphereCollider>(0.3f);
    Rigidbody& rb = ball.addComponent<Rigidbody>();
    // Without gravity the ball's speed changes only through the blast, which makes both the lift
    // and the single push measurable.
    rb.useGravity = false;
    SceneObject& far = engine.createObject("FarProp");
    far.transform().setPosition(vec3(20.f, 0.f, 0.f));
    DamageReceiver& untouched = far.addComponent<DamageReceiver>();
    far.addComponent<SphereCollider>(0.3f);
    step(1, 0.02);

    SceneObject& blastObj = engine.createObject("Blast");
    blastObj.addComponent<AudioSource>();
    auto& blast = blastObj.addComponent<explosionForce>();
    blast.explodeSounds = clips(3);
    blast.waitTime = 1.f;
    Ref<SceneObject> blastRef = &blastObj;
    step(1, 0.02);
    step(1, 0.02);
    // 150 for each of the shell's two colliders, not once for the object.
    EXPECT_EQ(receiver.taken, (std::vector<float>{150.f, 150.f}));
    EXPECT_TRUE(untouched.taken.empty());
    const vec3 v = rb.velocity();
    EXPECT_GT(v.z, 0.f);
    EXPECT_GT(v.y, 0.f) << "lifted";
    step(10, 0.02);
    EXPECT_NEAR(glm::length(rb.velocity()), glm::length(v), 1e-3f) << "one push only";
    EXPECT_EQ(receiver.taken.size(), 2u);
    // With the 12 frames already run, 0.24 s, this passes the wait of 1 s.
    run(1.0, 0.02);
    EXPECT_FALSE(blastRef);
}

TEST_F(ExplosionTest, BlastsNeverPlayTheirFirstClipAndPicksNeverRepeat) {
    // Holds the clips for the whole test, so the raw pointers gathered in played stay valid and
    // distinct after a blast is gone.
    const std::vector<ClipPtr> original = clips(3);
    std::set<const Clip*> played;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = engine.createObject("Blast");
        AudioSource& source = o.addComponent<AudioSource>();
        auto& blast = o.addComponent<explosionForce>();
        // Each blast starts from the same order, so the clip in slot 0 is the same one every time
        // and must never be heard.
        blast.explodeSounds = original;
        step(1, 0.02);
        ASSERT_TRUE(source.clip);
        played.insert(source.clip.get());
        EXPECT_GE(source.pitch, 0.9f);
        EXPECT_LE(source.pitch, 1.0f);
        EXPECT_EQ(blast.explodeSounds[0], source.clip) << "the played clip moves to slot 0";
    }
    EXPECT_EQ(played, (std::set<const Clip*>{original[1].get(), original[2].get()}));

    // The same pick played again and again from one array never repeats its last clip.
    SceneObject& o = engine.createObject("Speaker");
    AudioSource& source = o.addComponent<AudioSource>();
    // The same bank is passed each time because the memory of the last clip is its order: the
    // played clip sits in slot 0, which the next pick leaves out.
    std::vector<ClipPtr> bank = clips(4);
    // Starts null, so the first comparison holds for whichever clip is picked.
    ClipPtr last;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(playRandomClip(engine.random(), source, bank));
        EXPECT_NE(source.clip, last);
        last = source.clip;
    }
    std::vector<ClipPtr> single = clips(1);
    // A single clip leaves nothing to choose besides slot 0, and the call reports this with false.
    EXPECT_FALSE(playRandomClip(engine.random(), source, single));
}

TEST_F(ExplosionTest, ABlastWithOneClipIsLoggedAndStillPushes) {
    // Prop and blast both stay at the default position, so the prop is within reach. Its receiver
    // sits beside the collider, so the upward search includes the hit object itself.
    SceneObject& prop = engine.createObject("Crate");
    DamageReceiver& receiver = prop.addComponent<DamageReceiver>();
    prop.addComponent<SphereCollider>(0.5f);
    SceneObject& o = engine.createObject("Blast");
    AudioSource& source = o.addComponent<AudioSource>();
    o.addComponent<explosionForce>().explodeSounds = clips(1);
    step(1, 0.02);
    // The short clip list is logged once and does not cut the blast short: damage still goes out.
    EXPECT_EQ(logsWith("at least two").size(), 1u);
    EXPECT_EQ(receiver.taken.size(), 1u);
    EXPECT_TRUE(source.clip) << "the only clip plays";
}

}  // namespace
}  // namespace sp::test
