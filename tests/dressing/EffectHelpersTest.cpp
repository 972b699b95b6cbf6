// Impact and random sounds, timed removal and the burst's shader values.
#include <cmath>
#include <limits>
#include <set>

#include "DressingFixture.h"
#include "content/prefabs/DressingPrefabs.h"
#include "dressing/GraphicExplosion.h"
#include "dressing/ImpactAudio.h"
#include "dressing/playrandomsound.h"
#include "dressing/waitAndDestroy.h"

namespace sp::test {
namespace {

// Drives the dressing's small effect components by hand and checks what they do to sounds,
// materials and object lifetimes. Tests build objects from the fixture or instantiate the prefab
// templates, then step the engine so that components start and time passes. Impacts are fed in as
// made-up collisions instead of being simulated, which gives exact control over their speed.
// References to timed objects turn false once the object is gone, and the removal tests rely on
// that.
class EffectHelpersTest : public DressingFixture {
protected:
    // Sets speed and velocity to agree, as a straight fall at the given speed.
    Collision hitAt(float speed) {
        Collision c;
        c.relativeSpeed = speed;
        c.relativeVelocity = vec3(0.f, -speed, 0.f);
        return c;
    }
};

TEST_F(EffectHelpersTest, ImpactsFasterThanTwoPlayAClipOtherThanTheLastOne) {
    SceneObject& o = at("Crate", vec3(0.f));
    auto& voice = o.addComponent<AudioSource>();
    auto& impact = o.addComponent<ImpactAudio>();
    impact.impactSounds = clips(4);
    // Copied first, because each impact reorders the component's own list and slot 0 must be
    // compared with the original order.
    const std::vector<ClipPtr> all = impact.impactSounds;
    step(1);

    impact.onCollisionEnter(hitAt(2.f));
    EXPECT_FALSE(voice.isPlaying()) << "exactly 2 is not enough";
    std::set<const Clip*> heard;
    const Clip* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        impact.onCollisionEnter(hitAt(2.5f));
        ASSERT_TRUE(voice.isPlaying());
        const Clip* now = voice.clip.get();
        if (i == 0) {
            EXPECT_NE(now, all[0].get()) << "slot 0 is never picked";
        }
        EXPECT_NE(now, last) << "never the same clip twice running";
        // This is how repeats are avoided: the clip just played waits in slot 0, and slot 0 is
        // left out of the next pick.
        EXPECT_EQ(impact.impactSounds[0].get(), now) << "the one just played moves to slot 0";
        EXPECT_GE(voice.pitch, 0.9f);
        EXPECT_LE(voice.pitch, 1.f);
        last = now;
        heard.insert(now);
        // Without the stop the clip would still be playing, and the next impact would be ignored.
        voice.stop();
    }
    // Alternating between two clips would also satisfy the no-repeat check, so at least three of
    // the four must be heard.
    EXPECT_GE(heard.size(), 3u);
}

TEST_F(EffectHelpersTest, AnImpactWhileTheClipStillPlaysIsSilent) {
    SceneObject& o = at("Crate", vec3(0.f));
    auto& voice = o.addComponent<AudioSource>();
    auto& impact = o.addComponent<ImpactAudio>();
    impact.impactSounds = clips(3);
    step(1);
    impact.onCollisionEnter(hitAt(5.f));
    const Clip* first = voice.clip.get();
    impact.onCollisionEnter(hitAt(5.f));
    // A new pick would differ from the last clip, so an unchanged clip shows that the second
    // impact picked nothing.
    EXPECT_EQ(voice.clip.get(), first);
}

TEST_F(EffectHelpersTest, PlayRandomSoundPlaysOnePickOnItsFirstFrame) {
    SceneObject& o = at("Blast", vec3(0.f));
    auto& voice = o.addComponent<AudioSource>();
    auto& p = o.addComponent<playrandomsound>();
    p.Sounds = clips(3);
    // Taken before the first frame, since the pick then changes what slot 0 holds.
    const ClipPtr zero = p.Sounds[0];
    EXPECT_FALSE(voice.isPlaying());
    step(1);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NE(voice.clip, zero);
    EXPECT_EQ(p.Sounds[0], voice.clip);
}

TEST_F(EffectHelpersTest, TooFewClipsPlayNothingAndSaySoOnce) {
    SceneObject& o = at("Crate", vec3(0.f));
    auto& voice = o.addComponent<AudioSource>();
    auto& impact = o.addComponent<ImpactAudio>();
    // With slot 0 excluded, a single clip leaves nothing to choose from.
    impact.impactSounds = clips(1);
    step(1);
    impact.onCollisionEnter(hitAt(5.f));
    impact.onCollisionEnter(hitAt(5.f));
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(logsWith("at least two are needed").size(), 1u);
}

TEST_F(EffectHelpersTest, WaitAndDestroyRemovesItsObjectAfterItsTime) {
    Ref<SceneObject> timed = &at("Smoke", vec3(0.f));
    timed->addComponent<waitAndDestroy>().waitTime = 1.f;
    Ref<SceneObject> broken = &at("Broken", vec3(0.f));
    broken->addComponent<waitAndDestroy>().waitTime = std::nanf("");
    step(1, 0.1);
    EXPECT_FALSE(broken) << "a time that is no number removes at once, not never";
    // Brings the total to 0.9 s, just short of the 1 s wait; the three steps after it reach 1.2 s,
    // so rounding in the time sum cannot change the result.
    step(8, 0.1);
    EXPECT_TRUE(timed);
    step(3, 0.1);
    EXPECT_FALSE(timed);
}

TEST_F(EffectHelpersTest, ChannelFactorsAtTimeZeroWithPeriodThree) {
    // Each channel is 1/3 + 2/3 * sin(phase), with phases of 0, 120 and 240 degrees at time zero.
    // For y that is 0.333 + 0.667 * 0.866 = 0.911, and for z the sine is negative, giving -0.244.
    const vec4 f = GraphicExplosion::channelFactors(0.0, 3.f);
    EXPECT_NEAR(f.x, 1.f / 3.f, 1e-5f);
    EXPECT_NEAR(f.y, 1.f / 3.f + 2.f / 3.f * std::sin(glm::radians(120.f)), 1e-5f);
    EXPECT_NEAR(f.z, 1.f / 3.f + 2.f / 3.f * std::sin(glm::radians(240.f)), 1e-5f);
    EXPECT_NEAR(f.y, 0.911f, 1e-3f);
    EXPECT_NEAR(f.z, -0.244f, 1e-3f);
    EXPECT_EQ(f.w, 0.f);
    for (double t : {0.7, 12.25, 3600.5}) {
        const vec4 g = GraphicExplosion::channelFactors(t, 3.f);
        // Three sines spaced 120 degrees apart cancel out, so the factors add up to 1 at whatever
        // time is asked for.
        EXPECT_NEAR(g.x + g.y + g.z, 1.f, 1e-5f) << "t " << t;
    }
}

TEST_F(EffectHelpersTest, NoPeriodSharesTheChannelsEvenlyAtEveryTime) {
    for (float period : {0.f, -2.f, std::nanf(""), std::numeric_limits<float>::infinity()})
        for (double t : {0.0, 5.0}) {
            const vec4 f = GraphicExplosion::channelFactors(t, period);
            EXPECT_NEAR(f.x, 1.f / 3.f, 1e-6f) << period << " at " << t;
            EXPECT_NEAR(f.y, 1.f / 3.f, 1e-6f) << period << " at " << t;
            EXPECT_NEAR(f.z, 1.f / 3.f, 1e-6f) << period << " at " << t;
            EXPECT_EQ(f.w, 0.f);
        }
}

TEST_F(EffectHelpersTest, TheBurstDrivesItsMaterialAndGoesAfterSevenSeconds) {
    Ref<SceneObject> burst = engine.instantiate(graphicExplosionTemplate(), vec3(0.f), quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_TRUE(burst);
    step(10, 0.05);
    // Refers to the material inside the burst's renderer, so it may be read only while the burst
    // exists.
    const Material& m = burst->getComponent<MeshRenderer>()->material;
    EXPECT_EQ(m.shader, MaterialShader::Burst);
    // Ten frames of 0.05 s make 0.5 s, and twice that is 1. The clip range below grows at the
    // plain rate and reaches 0.5.
    EXPECT_NEAR(m.getVector("_Range").x, 1.f, 1e-4f) << "twice the frame time per frame";
    EXPECT_NEAR(m.getFloat("_ClipRange"), 0.5f, 1e-4f);
    const vec4 f = m.getVector("_ChannelFactor");
    EXPECT_NEAR(f.x + f.y + f.z, 1.f, 1e-5f);
    step(125, 0.05);  // 6.75 s in all
    EXPECT_TRUE(burst);
    // Takes the total to 7.25 s, past the seven second limit.
    step(10, 0.05);
    EXPECT_FALSE(burst);
}

TEST_F(EffectHelpersTest, EveryPartOfABlastCleansItselfUp) {
    engine.instantiate(blastTemplate(), vec3(0.f), quat(1.f, 0.f, 0.f, 0.f));
    step(1);
    // Shows that the blast was really there, so the zero count later means it was removed.
    EXPECT_EQ(countNamed("Blast(Clone)"), 1);
    step(6 * 60);
    EXPECT_EQ(countNamed("Blast(Clone)"), 0);
    // The parts are looked up by their own names, which catches any that outlive the blast object.
    for (const char* part : {"Area", "GraphicExplosion", "FlashLight", "Debris"}) EXPECT_EQ(countNamed(part), 0) << part;
}

}  // namespace
}  // namespace sp::test
