// The player's options over the store: defaults, bad values, survival across a reopen, and the
// keys that must keep their meaning.
#include "platform/options/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/EngineFixture.h"

namespace sp::test {
namespace {

class SettingsTest : public EngineFixture {};

TEST_F(SettingsTest, AFreshStoreReadsTheDefaultsWithoutWritingAnything) {
    const Settings s(engine);
    EXPECT_EQ(s.look(LookDevice::Mouse), vec2(1.f));
    EXPECT_FALSE(s.invertY());
    EXPECT_FLOAT_EQ(s.volume(), 1.f);
    EXPECT_TRUE(s.aimSlowdown(LookDevice::Touch));
    EXPECT_TRUE(s.aimSlowdown(LookDevice::Pad));
    EXPECT_FALSE(s.aimSlowdown(LookDevice::Mouse));
    EXPECT_TRUE(s.autoFire(LookDevice::Pad));
    EXPECT_FALSE(s.autoFire(LookDevice::Mouse));
    EXPECT_EQ(s.frameCap(), 0);
    EXPECT_EQ(s.renderQuality(), (RenderQuality{true, true}));
    EXPECT_FALSE(s.controlPosition("fire"));
    EXPECT_FALSE(engine.prefs().dirty());
    EXPECT_TRUE(logsWith("option").empty());
}

struct BadValue {
    const char* name;
    OptionKey key;
    int stored;
};

class SettingsBadValueTest : public SettingsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(SettingsBadValueTest, ReadsAsTheDefaultAndLogsOnce) {
    const BadValue& c = GetParam();
    engine.prefs().setInt(c.key.key, c.stored);
    const Settings s(engine);
    EXPECT_EQ(s.get(c.key), c.key.fallback);
    EXPECT_EQ(s.get(c.key), c.key.fallback);
    EXPECT_EQ(logsWith(c.key.key).size(), 1u);
    EXPECT_EQ(engine.prefs().getInt(c.key.key), c.stored) << "a bad value is left for the player to fix, not lost";
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsBadValueTest,
                         ::testing::Values(BadValue{"LookBelow", opt::kLookMouseX, 0},
                                           BadValue{"LookAbove", opt::kLookPadY, 100000},
                                           BadValue{"VolumeNegative", opt::kVolume, -5},
                                           BadValue{"FlagTwo", opt::kMute, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SettingsTest, AFrameCapThatIsNoCapReadsAsTheDisplaysRate) {
    engine.prefs().setInt(opt::kFrameCap.key, 45);
    EXPECT_EQ(Settings(engine).frameCap(), 0);
    EXPECT_EQ(logsWith("opt.frameCap").size(), 1u);
    engine.prefs().setInt(opt::kFrameCap.key, 30);
    EXPECT_EQ(Settings(engine).frameCap(), 30);
}

TEST_F(SettingsTest, WritesAreClampedIntoRangeAndFractionsAreHundredths) {
    Settings s(engine);
    s.setFraction(opt::kLookTouchX, 1.25f);
    EXPECT_EQ(engine.prefs().getInt("opt.lookTouchX"), 125);
    s.set(opt::kVolume, 250);
    EXPECT_EQ(engine.prefs().getInt("opt.volume"), 100);
    s.setFraction(opt::kLookMouseY, std::nanf(""));
    EXPECT_FALSE(engine.prefs().hasKey("opt.lookMouseY"));
    s.setFlag(opt::kMute, true);
    EXPECT_FLOAT_EQ(s.volume(), 0.f);
}

TEST_F(SettingsTest, EveryOptionKeyIsNewAndNoneClashes) {
    const OptionKey all[] = {
        opt::kLookMouseX, opt::kLookMouseY,   opt::kLookTouchX, opt::kLookTouchY, opt::kLookPadX,   opt::kLookPadY,
        opt::kInvertY,    opt::kVolume,       opt::kMute,       opt::kSlowMouse,  opt::kSlowTouch,  opt::kSlowPad,
        opt::kFireMouse,  opt::kFireTouch,    opt::kFirePad,    opt::kLeftHanded, opt::kButtonSize, opt::kButtonOpacity,
        opt::kShadows,    opt::kAntiAliasing, opt::kFrameCap,   opt::kShowFps,    opt::kFullscreen};
    std::set<std::string> seen;
    for (const OptionKey& k : all) {
        EXPECT_TRUE(std::string(k.key).starts_with("opt.")) << k.key;
        EXPECT_TRUE(seen.insert(k.key).second) << k.key << " twice";
        EXPECT_LE(k.min, k.fallback) << k.key;
        EXPECT_GE(k.max, k.fallback) << k.key;
    }
}

TEST_F(SettingsTest, ControlPlacesAreScreenFractionsAndResetForgetsThem) {
    Settings s(engine);
    s.setControlPosition("fire", vec2(0.3f, 0.72f));
    ASSERT_TRUE(s.controlPosition("fire"));
    EXPECT_NEAR(s.controlPosition("fire")->x, 0.3f, 1e-6f);
    EXPECT_NEAR(s.controlPosition("fire")->y, 0.72f, 1e-6f);
    s.setControlPosition("aim", vec2(-3.f, 9.f));
    EXPECT_EQ(*s.controlPosition("aim"), vec2(0.f, 1.f)) << "kept on the screen";
    s.resetLayout();
    EXPECT_FALSE(s.controlPosition("fire"));
    EXPECT_FALSE(s.controlPosition("aim"));
    EXPECT_TRUE(logsWith("option").empty()) << "a reset is not a bad value";
    engine.prefs().setInt(Settings::positionKey("grenade", 'x'), 140);
    engine.prefs().setInt(Settings::positionKey("grenade", 'y'), 50);
    EXPECT_FALSE(s.controlPosition("grenade"));
    EXPECT_EQ(logsWith("opt.pos.grenade").size(), 1u);
}

TEST_F(SettingsTest, AReadFollowsEveryChangeOfTheStoreBehindIt) {
    const Settings s(engine);
    EXPECT_EQ(s.get(opt::kVolume), 100);  // read once, so a later read could come from memory
    EXPECT_EQ(s.get(opt::kVolume), 100);
    Settings(engine).set(opt::kVolume, 40);  // through another Settings
    EXPECT_EQ(s.get(opt::kVolume), 40);
    engine.prefs().setInt(opt::kVolume.key, 70);  // straight into the store
    EXPECT_EQ(s.get(opt::kVolume), 70);
    EXPECT_FLOAT_EQ(s.volume(), 0.7f);
    engine.prefs().setInt(opt::kMute.key, 1);  // another key changes what this one's reader gives
    EXPECT_FLOAT_EQ(s.volume(), 0.f);
    engine.prefs().setInt(opt::kVolume.key, 500);
    EXPECT_EQ(s.get(opt::kVolume), opt::kVolume.fallback) << "a bad value read after a good one";
    EXPECT_EQ(logsWith(opt::kVolume.key).size(), 1u);
    engine.prefs().close();  // the values leave memory
    EXPECT_EQ(s.get(opt::kVolume), opt::kVolume.fallback);
    EXPECT_FALSE(s.flag(opt::kMute));
}

TEST(SettingsStoreTest, EveryOptionSurvivesAReopenOfTheFile) {
    const TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        Engine e;
        e.prefs().open(path);
        Settings s(e);
        s.set(opt::kLookPadX, 250);
        s.setFlag(opt::kInvertY, true);
        s.set(opt::kVolume, 40);
        s.setFlag(opt::kSlowTouch, false);
        s.set(opt::kFrameCap, 30);
        s.setControlPosition("reload", vec2(0.1f, 0.2f));
        e.prefs().close();
    }
    {
        Engine e;
        e.prefs().open(path);
        const Settings s(e);
        EXPECT_FLOAT_EQ(s.look(LookDevice::Pad).x, 2.5f);
        EXPECT_TRUE(s.invertY());
        EXPECT_FLOAT_EQ(s.volume(), 0.4f);
        EXPECT_FALSE(s.aimSlowdown(LookDevice::Touch));
        EXPECT_EQ(s.frameCap(), 30);
        ASSERT_TRUE(s.controlPosition("reload"));
        EXPECT_NEAR(s.controlPosition("reload")->y, 0.2f, 1e-6f);
        e.prefs().close();
    }
}

}  // namespace
}  // namespace sp::test
