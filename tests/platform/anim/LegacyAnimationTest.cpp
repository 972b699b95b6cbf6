#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimTestClips.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

TEST(CrossFade, WeightsMoveLinearlyOverTheFade) {
    // Asking again for the fade under way, as a patrol does each step, changes nothing.
    for (const bool askedAgain : {false, true}) {
        SCOPED_TRACE(askedAgain ? "asked again" : "asked once");
        LegacyAnimation anim;
        anim.addClip(test::holdClip("idle", 0.0f));
        anim.addClip(test::holdClip("run", 10.0f));
        anim.play("idle");
        anim.update(0.1f);
        ASSERT_TRUE(anim.crossFade("run", 0.4f));

        struct Step {
            float dt, idle, run;
        };
        for (const Step s : {Step{0.1f, 0.75f, 0.25f}, Step{0.1f, 0.5f, 0.5f}, Step{0.15f, 0.125f, 0.875f}}) {
            if (askedAgain) {
                ASSERT_TRUE(anim.crossFade("run", 0.4f));
            }
            anim.update(s.dt);
            EXPECT_NEAR(anim.weight("idle"), s.idle, 1e-5f);
            EXPECT_NEAR(anim.weight("run"), s.run, 1e-5f);
            EXPECT_NEAR(test::rootX(anim.sample()), 10.0f * s.run, 1e-4f);
            EXPECT_NEAR(anim.sample().at("").weight, 1.0f, 1e-5f);
        }
        anim.update(0.05f);
        EXPECT_FALSE(anim.isPlaying("idle"));
        EXPECT_FLOAT_EQ(anim.weight("run"), 1.0f);
        EXPECT_FLOAT_EQ(test::rootX(anim.sample()), 10.0f);
    }
}

TEST(CrossFade, FromNothingReportsPartialWeight) {
    LegacyAnimation anim;
    anim.addClip(test::holdClip("wave", 3.0f));
    anim.crossFade("wave", 1.0f);
    anim.update(0.25f);
    const TrackPose root = anim.sample().at("");
    EXPECT_NEAR(root.weight, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(root.position.x, 3.0f);  // channels stay normalised; the weight says how much
}

TEST(CrossFade, BackToAFadingClipContinuesFromItsWeightAndTime) {
    LegacyAnimation anim;
    anim.addClip(test::clockClip("a", 10.0f, WrapMode::Loop));
    anim.addClip(test::holdClip("b", 0.0f));
    anim.play("a");
    anim.update(1.0f);
    anim.crossFade("b", 1.0f);
    anim.update(0.5f);
    // "a" is at 0.5 here and must not jump. It climbs at the rate of a full 0 to 1 fade per
    // second, so 0.25 s later it is at 0.75. Its clock ran on while it was fading out: 1 + 0.5 +
    // 0.25 = 1.75.
    anim.crossFade("a", 1.0f);
    EXPECT_NEAR(anim.weight("a"), 0.5f, 1e-5f);
    anim.update(0.25f);
    EXPECT_NEAR(anim.weight("a"), 0.75f, 1e-5f);
    EXPECT_NEAR(anim.time("a"), 1.75f, 1e-5f);
}

TEST(PlayMode, StopSameLayerLeavesOtherLayersStopAllDoesNot) {
    LegacyAnimation anim;
    anim.addClip(test::holdClip("idle", 0.0f), 0);
    anim.addClip(test::holdClip("walk", 1.0f), 0);
    anim.addClip(test::holdClip("aim", 2.0f, 1.0f, WrapMode::Loop, "arm"), 1);

    anim.play("idle");
    // "aim" is on layer 1, so the default mode leaves "idle" on layer 0 alone.
    anim.play("aim");
    EXPECT_TRUE(anim.isPlaying("idle"));
    EXPECT_TRUE(anim.isPlaying("aim"));

    anim.play("walk", PlayMode::StopSameLayer);
    EXPECT_FALSE(anim.isPlaying("idle"));
    EXPECT_TRUE(anim.isPlaying("walk"));
    EXPECT_TRUE(anim.isPlaying("aim"));

    anim.play("idle", PlayMode::StopAll);
    EXPECT_TRUE(anim.isPlaying("idle"));
    EXPECT_FALSE(anim.isPlaying("walk"));
    EXPECT_FALSE(anim.isPlaying("aim"));

    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_TRUE(anim.sample().empty());
}

// The per-frame slot sampling must give exactly the map's pose, through layers, fades and a clip
// replaced mid-play (which adds a path).
TEST(Layers, SlotSamplingMatchesThePoseMap) {
    LegacyAnimation anim;
    auto base = test::holdClip("base", 1.0f);
    base->addPosition("arm", 0.0f, {1, 0, 0});
    base->addRotation("arm", 0.0f, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    base->addRotation("arm", 1.0f, glm::angleAxis(-0.9f, glm::vec3(1, 0, 0)));
    anim.addClip(base, 0);
    anim.addClip(test::holdClip("walk", 3.0f, 1.0f, WrapMode::Loop, "leg"), 0);
    anim.addClip(test::holdClip("aim", 5.0f, 1.0f, WrapMode::Loop, "arm"), 1);
    // Compares both ways of sampling at one moment. Slot i belongs to slotPaths()[i]; a path that
    // nothing drives is absent from the map but keeps its slot with weight 0. Values are compared
    // exactly, so both ways must do the same arithmetic in the same order.
    auto check = [&](const char* when) {
        std::vector<TrackPose> slots;
        anim.sampleSlots(slots);
        const Pose pose = anim.sample();
        ASSERT_EQ(slots.size(), anim.slotPaths().size()) << when;
        size_t shown = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            auto it = pose.find(anim.slotPaths()[i]);
            if (it == pose.end()) {
                EXPECT_EQ(slots[i].weight, 0.0f) << when << " " << anim.slotPaths()[i];
                continue;
            }
            ++shown;
            const TrackPose& a = it->second;
            const TrackPose& b = slots[i];
            EXPECT_EQ(a.weight, b.weight) << when;
            EXPECT_EQ(a.hasPosition, b.hasPosition) << when;
            EXPECT_EQ(a.hasRotation, b.hasRotation) << when;
            EXPECT_EQ(a.position, b.position) << when;
            EXPECT_EQ(a.rotation, b.rotation) << when;
        }
        // The loop walks slots only, so this count is what catches a path in the map that has no
        // slot.
        EXPECT_EQ(shown, pose.size()) << when;
    };
    check("nothing playing");
    anim.play("base");
    anim.crossFade("walk", 0.5f);
    anim.update(0.2f);
    check("base fading to walk");
    anim.crossFade("aim", 1.0f);
    anim.update(0.3f);
    check("aim fading in over two base clips");
    // Same clip name but a path not used before, so the slot list has to follow the replacement
    // while the layers are in use.
    auto replaced = test::holdClip("walk", 7.0f, 1.0f, WrapMode::Loop, "hip");
    anim.addClip(replaced, 0);
    anim.update(0.1f);
    check("walk replaced by a clip on another path");
}

TEST(Layers, HigherLayerOverridesOnlyTheTracksItAnimates) {
    LegacyAnimation anim;
    auto base = test::holdClip("base", 1.0f);
    base->addPosition("arm", 0.0f, {1, 0, 0});
    anim.addClip(base, 0);
    anim.addClip(test::holdClip("aim", 5.0f, 1.0f, WrapMode::Loop, "arm"), 1);
    anim.play("base");
    anim.crossFade("aim", 1.0f);
    // "aim" is at half weight, so the arm mixes to 0.5 * 5 + 0.5 * 1 = 3. The root has no track in
    // "aim" and keeps the base value of 1.
    anim.update(0.5f);
    const Pose pose = anim.sample();
    EXPECT_FLOAT_EQ(test::rootX(pose), 1.0f);
    EXPECT_NEAR(pose.at("arm").position.x, 0.5f * 5.0f + 0.5f * 1.0f, 1e-5f);
    anim.update(0.5f);
    EXPECT_FLOAT_EQ(anim.sample().at("arm").position.x, 5.0f);
    // Being fully covered on one path does not stop a clip on a lower layer.
    EXPECT_TRUE(anim.isPlaying("base"));
}

TEST(WrapModes, OnceStopsAfterItsLengthAndShowsItsLastFrame) {
    LegacyAnimation anim;
    anim.addClip(test::clockClip("fire", 0.5f, WrapMode::Once));
    anim.play("fire");
    const float frame = 1.0f / 60.0f;
    float t = 0.0f;
    // The time limit ends the loop if the clip never stops. Adding 1/60 repeatedly may land just
    // under or over 0.5, hence the tolerance of one frame below.
    while (anim.isPlaying("fire") && t < 5.0f) {
        anim.update(frame);
        t += frame;
    }
    EXPECT_NEAR(t, 0.5f, frame);
    // The update that ends the clip still leaves its last pose to be sampled; the next update
    // removes it. Sampling has to happen between the two.
    EXPECT_FLOAT_EQ(test::rootX(anim.sample()), 0.5f);  // the end pose, once
    anim.update(frame);
    EXPECT_TRUE(anim.sample().empty());
    EXPECT_FALSE(anim.isPlaying());

    anim.play("fire");  // ended clips start over
    anim.update(0.1f);
    EXPECT_NEAR(test::rootX(anim.sample()), 0.1f, 1e-5f);
}

TEST(WrapModes, LoopAndClampForeverKeepPlaying) {
    LegacyAnimation anim;
    anim.addClip(test::clockClip("spin", 1.0f, WrapMode::Loop), 0);
    anim.addClip(test::clockClip("settle", 1.0f, WrapMode::ClampForever), 1);
    anim.play("spin");
    // 2.5 s on a 1 s loop leaves 0.5; the tolerance absorbs the rounding of 25 additions.
    for (int i = 0; i < 25; ++i) anim.update(0.1f);
    EXPECT_TRUE(anim.isPlaying("spin"));
    EXPECT_NEAR(test::rootX(anim.sample()), 0.5f, 1e-4f);

    anim.play("settle");
    for (int i = 0; i < 30; ++i) anim.update(0.1f);
    EXPECT_TRUE(anim.isPlaying("settle"));
    // Both clips move the root. "settle" is on the higher layer and held at its end after 3 s, so
    // x is 1, where "spin" alone would show about 0.5.
    EXPECT_FLOAT_EQ(test::rootX(anim.sample()), 1.0f);
}

TEST(Play, AlreadyPlayingClipKeepsItsTime) {
    LegacyAnimation anim;
    anim.addClip(test::clockClip("walk", 2.0f, WrapMode::Loop));
    anim.play("walk");
    anim.update(0.5f);
    // A second play() must not rewind. At double speed the next 0.25 s counts as 0.5, taking the
    // time from 0.5 to 1.
    anim.play("walk");
    EXPECT_FLOAT_EQ(anim.time("walk"), 0.5f);
    anim.setSpeed("walk", 2.0f);
    anim.update(0.25f);
    EXPECT_FLOAT_EQ(anim.time("walk"), 1.0f);
}

TEST(Lookup, ClipLengthAndUnknownNamesWarnOnce) {
    LegacyAnimation anim;
    anim.addClip(test::holdClip("reload", 0.0f, 1.75f));
    EXPECT_FLOAT_EQ(anim.clipLength("reload"), 1.75f);
    takeLogLines();
    // The warning is per name, not per call or per method: five lookups of "nope" log once, and
    // "other" gets a line of its own.
    EXPECT_EQ(anim.clipLength("nope"), 0.0f);
    EXPECT_EQ(anim.clipLength("nope"), 0.0f);
    EXPECT_FALSE(anim.play("nope"));
    EXPECT_FALSE(anim.crossFade("nope"));
    EXPECT_FALSE(anim.isPlaying("nope"));
    EXPECT_EQ(takeLogLines().size(), 1u);
    EXPECT_EQ(anim.clipLength("other"), 0.0f);
    EXPECT_EQ(takeLogLines().size(), 1u);
}

}  // namespace
}  // namespace sp
