#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/anim/AnimClip.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

TEST(AnimClip, InterpolatesEachChannelAndClampsOutsideTheKeys) {
    AnimClip clip("swing", 1.0f);
    clip.addPosition("arm", 0.0f, {0, 0, 0});
    clip.addPosition("arm", 1.0f, {2, 4, 0});
    clip.addRotation("arm", 0.0f, glm::quat(1, 0, 0, 0));
    clip.addRotation("arm", 1.0f, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    clip.addScale("arm", 0.5f, {3, 3, 3});

    const TrackPose mid = clip.sample(0.25f).at("arm");
    EXPECT_TRUE(mid.hasPosition && mid.hasRotation && mid.hasScale);
    EXPECT_NEAR(mid.position.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.position.y, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::angle(mid.rotation), glm::half_pi<float>() * 0.25f, 1e-4f);  // slerp: angle is linear
    EXPECT_EQ(mid.scale, glm::vec3(3.0f));                                        // a single key holds everywhere

    EXPECT_EQ(clip.sample(-1.0f).at("arm").position, glm::vec3(0, 0, 0));
    EXPECT_EQ(clip.sample(5.0f).at("arm").position, glm::vec3(2, 4, 0));
}

TEST(AnimClip, UnanimatedChannelsAreNotClaimed) {
    AnimClip clip("nod", 1.0f);
    clip.addRotation("head", 0.0f, glm::quat(1, 0, 0, 0));
    const TrackPose p = clip.sample(0.5f).at("head");
    EXPECT_TRUE(p.hasRotation);
    EXPECT_FALSE(p.hasPosition);
    EXPECT_FALSE(p.hasScale);
    // A path without keys has no entry in the map, so at("") would throw here.
    EXPECT_EQ(clip.sample(0.5f).count(""), 0u);
}

TEST(AnimClip, KeysAddedOutOfOrderAreSortedAndSameTimeReplaces) {
    AnimClip clip("c", 2.0f);
    clip.addPosition("", 2.0f, {20, 0, 0});
    clip.addPosition("", 0.0f, {0, 0, 0});
    clip.addPosition("", 1.0f, {5, 0, 0});
    // Replaces the 5 at the same time, leaving three keys. Halfway to it gives 5; had the old key
    // won, 0.5 s would read 2.5.
    clip.addPosition("", 1.0f, {10, 0, 0});
    ASSERT_EQ(clip.findTrack("")->position.size(), 3u);
    EXPECT_FLOAT_EQ(clip.sample(0.5f).at("").position.x, 5.0f);
    EXPECT_FLOAT_EQ(clip.sample(1.5f).at("").position.x, 15.0f);
}

TEST(AnimClip, LocalTimeFollowsTheWrapMode) {
    struct Case {
        WrapMode wrap;
        float play, local;
    };
    // With length 2, looping 4.75 leaves 0.75 after two full passes. Negative time is held at 0
    // even when looping.
    for (const Case c : {Case{WrapMode::Once, 0.5f, 0.5f}, Case{WrapMode::Once, 3.0f, 2.0f},
                         Case{WrapMode::Loop, 2.5f, 0.5f}, Case{WrapMode::Loop, 4.75f, 0.75f},
                         Case{WrapMode::ClampForever, 9.0f, 2.0f}, Case{WrapMode::Loop, -1.0f, 0.0f}}) {
        AnimClip clip("c", 2.0f, c.wrap);
        EXPECT_FLOAT_EQ(clip.localTime(c.play), c.local) << static_cast<int>(c.wrap) << " at " << c.play;
    }
    EXPECT_EQ(AnimClip("empty", 0.0f, WrapMode::Loop).localTime(3.0f), 0.0f);
}

TEST(AnimClip, BadLengthsAndKeyTimesAreLoggedAndDropped) {
    // Empties the log, so the final count holds one line for the length and one per refused key.
    takeLogLines();
    AnimClip clip("bad", -1.0f);
    EXPECT_EQ(clip.length(), 0.0f);
    clip.addPosition("", -0.5f, {1, 0, 0});
    clip.addScale("", std::numeric_limits<float>::quiet_NaN(), {1, 1, 1});
    EXPECT_EQ(clip.findTrack(""), nullptr);
    EXPECT_EQ(takeLogLines().size(), 3u);
}

}  // namespace
}  // namespace sp
