// Flickering and flash lights, the painted texture and the two rotators.
#include <cmath>

#include "DressingFixture.h"
#include "dressing/ExampleScript.h"
#include "dressing/Lightflicker.h"
#include "dressing/Rotate.h"
#include "dressing/light_delete.h"
#include "dressing/rotate_drag.h"
#include "platform/engine/Input.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"

namespace sp::test {
namespace {

// Steps the engine with chosen frame lengths and reads back what the small visual components did
// to lights, a painted texture and object rotations. Helpers build an object, add what the
// component works on, then set its fields before the first frame. Frame length matters in places:
// the flash and the easing depend on elapsed time, while one rotator turns by a fixed angle per
// frame. Rotate and rotate are two separate types that differ only in case, so check which one a
// test uses.
class LightsSurfacesTest : public DressingFixture {};

struct FlickerCase {
    float noise;
    float expected;
};

// Needs no engine, because the blend is a static function of its three arguments.
class FlickerBoundsTest : public ::testing::TestWithParam<FlickerCase> {};

TEST_P(FlickerBoundsTest, NoiseIsClampedBeforeTheBlend) {
    // The blend runs from 0.5 to 2.5, so noise 0.5 gives 0.5 + 2 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(Lightflicker::intensityFor(0.5f, 2.5f, GetParam().noise), GetParam().expected);
}

// The last two lie just outside 0 to 1. Unclamped they would give 2.56 and 0.46, beyond the
// bounds.
INSTANTIATE_TEST_SUITE_P(Noise, FlickerBoundsTest,
                         ::testing::Values(FlickerCase{0.5f, 1.5f}, FlickerCase{0.f, 0.5f}, FlickerCase{1.f, 2.5f},
                                           FlickerCase{1.03f, 2.5f}, FlickerCase{-0.02f, 0.5f}));

TEST_F(LightsSurfacesTest, LampsFlickerWithinTheirBoundsAndOutOfStep) {
    auto lamp = [&](const char* name) -> SceneLight& {
        SceneObject& o = at(name, vec3(0.f));
        auto& l = o.addComponent<SceneLight>();
        o.addComponent<Lightflicker>();
        return l;
    };
    SceneLight& a = lamp("LampA");
    SceneLight& b = lamp("LampB");
    // The rows are read, and lastA is taken, only after a first frame has run.
    step(1);
    const auto& fa = *a.object().getComponent<Lightflicker>();
    const auto& fb = *b.object().getComponent<Lightflicker>();
    EXPECT_GE(fa.noiseRow(), 0.f);
    EXPECT_LE(fa.noiseRow(), 6.f);
    EXPECT_NE(fa.noiseRow(), fb.noiseRow());

    // The extremes start on the wrong sides, so the first sample replaces both.
    float lo = 10.f, hi = -10.f, biggestGap = 0.f, biggestJump = 0.f, lastA = a.intensity;
    for (int i = 0; i < 600; ++i) {
        step(1);
        lo = std::min({lo, a.intensity, b.intensity});
        hi = std::max({hi, a.intensity, b.intensity});
        biggestGap = std::max(biggestGap, std::abs(a.intensity - b.intensity));
        // Only lamp A is followed from frame to frame; 0.2 is a tenth of the full range of 2.
        biggestJump = std::max(biggestJump, std::abs(a.intensity - lastA));
        lastA = a.intensity;
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 2.5f);
    EXPECT_GT(hi - lo, 0.3f) << "it wavers";
    EXPECT_GT(biggestGap, 0.2f) << "two lamps follow different curves";
    EXPECT_LT(biggestJump, 0.2f) << "smoothly, frame to frame";
}

TEST_F(LightsSurfacesTest, FlickerStopsWhileGameTimeIsStopped) {
    SceneObject& o = at("Lamp", vec3(0.f));
    auto& l = o.addComponent<SceneLight>();
    o.addComponent<Lightflicker>();
    step(30);
    engine.time().timeScale = 0.f;
    // The value to hold is read after one stopped frame, so the change of time scale itself cannot
    // count as a flicker.
    step(1);
    const float held = l.intensity;
    step(30);
    EXPECT_FLOAT_EQ(l.intensity, held);
}

TEST_F(LightsSurfacesTest, FlashLightIsLitForAboutPointFourSecondsThenDarkForGood) {
    SceneObject& o = at("Flash", vec3(0.f));
    auto& light = o.addComponent<SceneLight>();
    light.range = 0.f;
    o.addComponent<light_delete>().Light = &light;
    int lit = 0;
    // 150 frames of 0.02 s cover 3 s, long enough to notice a light that comes on again.
    for (int i = 0; i < 150; ++i) {
        step(1, 0.02);
        if (light.range == light_delete::kLitRange) {
            // Both counters agree only while no dark frame has come before. If the light went dark
            // at frame 20 and came back at 25, this would compare 20 with 25.
            EXPECT_EQ(lit, i) << "lit frames come first, without a gap";
            ++lit;
        } else {
            EXPECT_EQ(light.range, 0.f);
        }
    }
    // 0.4 s / 0.02 s is 20 frames; one frame either way is allowed for.
    EXPECT_GE(lit, 19);
    EXPECT_LE(lit, 21);
    EXPECT_TRUE(o.alive()) << "the component and its object stay";
}

TEST_F(LightsSurfacesTest, FlashLightWithALongFirstFrameIsLitForThatFrameOnly) {
    SceneObject& o = at("Flash", vec3(0.f));
    auto& light = o.addComponent<SceneLight>();
    o.addComponent<light_delete>().Light = &light;
    // This one frame is longer than the whole lit time, yet the light must still be seen once
    // before it goes dark.
    step(1, 0.5);
    EXPECT_EQ(light.range, light_delete::kLitRange);
    step(1, 0.02);
    EXPECT_EQ(light.range, 0.f);
}

class ExampleScriptTest : public DressingFixture {
protected:
    // The size is set before the first frame, which is when the buffer and texture are expected to
    // appear. The renderer is there to receive the texture.
    ExampleScript& painted(int w, int h) {
        SceneObject& o = at("Screen", vec3(0.f));
        o.addComponent<MeshRenderer>(std::make_shared<const MeshData>(mesh::plane()), Material{});
        auto& s = o.addComponent<ExampleScript>();
        s.pixWidth = w;
        s.pixHeight = h;
        return s;
    }
    // Exact comparison is fine here, as 0 and 1 have exact float values.
    static bool cyan(const vec4& c) { return c == vec4(0.f, 1.f, 1.f, 1.f); }
    static bool clear(const vec4& c) { return c == vec4(0.f); }
};

TEST_F(ExampleScriptTest, PaintsTheTwoBottomRowsCyanAndPutsTheTextureOnItsSurface) {
    ExampleScript& s = painted(4, 3);
    step(1);
    const auto& pix = s.pixels();
    ASSERT_EQ(pix.size(), 12u);
    // Two rows of 4 are entries 0 to 7; the third row, 8 to 11, stays transparent.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(i < 8 ? cyan(pix[i]) : clear(pix[i])) << "entry " << i;
    ASSERT_TRUE(s.texture());
    EXPECT_EQ(s.object().getComponent<MeshRenderer>()->texture, s.texture());
    // The picture is stored top row first: its top row is the buffer's row 2.
    const Image& img = *s.texture();
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(img.at(x, 0), (Rgba8{0, 0, 0, 0}));
        EXPECT_EQ(img.at(x, 1), (Rgba8{0, 255, 255, 255}));
        EXPECT_EQ(img.at(x, 2), (Rgba8{0, 255, 255, 255}));
    }
}

// There is no second row here, so painting two regardless would run past the five entries.
TEST_F(ExampleScriptTest, OneRowHighPaintsRowZeroOnly) {
    ExampleScript& s = painted(5, 1);
    step(2);
    ASSERT_EQ(s.pixels().size(), 5u);
    for (const vec4& c : s.pixels()) EXPECT_TRUE(cyan(c));
}

TEST_F(ExampleScriptTest, DoBlackColorBlackensTheFirstEntriesUntilTheNextFrameRepaintsThem) {
    ExampleScript& s = painted(4, 3);
    step(1);
    const int before = s.uploads();
    s.DoBlackColor();
    EXPECT_EQ(s.uploads(), before + 1) << "the texture is filled at once";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.pixels()[i], vec4(0.f, 0.f, 0.f, 1.f)) << "entry " << i;
    EXPECT_TRUE(cyan(s.pixels()[3]));
    EXPECT_EQ(s.texture()->at(0, 2), (Rgba8{0, 0, 0, 255})) << "buffer entry 0 is the bottom-left pixel";
    step(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cyan(s.pixels()[i])) << "entry " << i;
    EXPECT_EQ(s.texture()->at(0, 2), (Rgba8{0, 255, 255, 255})) << "the repainted entries reach the texture";
    // Frames that change nothing fill nothing in.
    const int repainted = s.uploads();
    step(3);
    EXPECT_EQ(s.uploads(), repainted);
}

TEST_F(ExampleScriptTest, PaintingWritesNothingToTheLog) {
    painted(64, 64);
    // Drops what the setup logged, leaving only lines from the three frames below.
    takeLogLines();
    step(3);
    EXPECT_TRUE(takeLogLines().empty());
}

TEST_F(ExampleScriptTest, ASizeOfZeroOrLessPaintsNothing) {
    // The last pair is positive but refused as well, so there is an upper limit too.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 2}, std::pair{5000, 5000}}) {
        ExampleScript& s = painted(w, h);
        step(2);
        EXPECT_FALSE(s.texture()) << w << "x" << h;
        EXPECT_TRUE(s.pixels().empty());
        // Must cope with the empty buffer and still upload nothing.
        s.DoBlackColor();
        EXPECT_EQ(s.uploads(), 0);
        // Two frames ran, yet the refusal is reported once, not per frame.
        EXPECT_EQ(logsWith("cannot be painted").size(), 1u) << w << "x" << h;
        engine.destroy(s.object());
    }
}

TEST_F(LightsSurfacesTest, RotateTurnsAboutItsOwnAxesEveryFrame) {
    SceneObject& o = at("Spinner", vec3(0.f));
    // With the object tipped by 90 degrees, its own up axis no longer matches the world's, so
    // turning about the wrong one would show.
    const quat tilt = glm::angleAxis(glm::radians(90.f), kRight);
    o.transform().setRotation(tilt);
    auto& r = o.addComponent<Rotate>();
    r.rotationaxis = vec3(0.f, 1.f, 0.f);
    r.speed = 2.f;
    step(3, 0.02);
    // Multiplying on the right turns about the object's own axis; 3 frames at 2 degrees make 6.
    const quat expected = tilt * glm::angleAxis(glm::radians(6.f), kUp);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(o.transform().rotation(), expected)), 0.99999f);
    step(3, 0.1);  // a slower frame rate turns the same per frame
    const quat later = expected * glm::angleAxis(glm::radians(6.f), kUp);
    EXPECT_GT(std::abs(glm::dot(o.transform().rotation(), later)), 0.99999f);
}

class RotateDragTest : public DressingFixture {
protected:
    // Speed 4 times friction 0.5 makes 2 degrees for one unit of pointer axis.
    rotate& turner(float lerpSpeed) {
        SceneObject& o = at("Gun", vec3(0.f));
        auto& r = o.addComponent<rotate>();
        r.speed = 4;
        r.friction = 0.5f;
        r.lerpSpeed = lerpSpeed;
        return r;
    }
    // The press is queued ahead of the movement, so the button is already down when the movement
    // counts. Nothing releases it, and the caller must step to have both handled.
    void drag(const vec2& delta) {
        engine.input().queue({InputEvent::Kind::MouseDown, "", 0, vec2(0.f)});
        engine.input().queue({InputEvent::Kind::MouseDelta, "", 0, delta});
    }
    static float angleBetween(const quat& a, const quat& b) {
        // Rounding can push the dot product just above 1, where acos would return NaN.
        return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
    }
};

TEST_F(RotateDragTest, DragMovesTheTargetAgainstThePointer) {
    rotate& r = turner(5.f);
    drag(vec2(10.f, -5.f));  // right and up: the axes read 1 and 0.5
    step(1);
    // -1 * 4 * 0.5 = -2, and for the other axis -0.5 * 4 * 0.5 = -1.
    EXPECT_FLOAT_EQ(r.xDeg, -2.f);
    EXPECT_FLOAT_EQ(r.yDeg, -1.f);
    // Released before the movement arrives; otherwise 50 pixels would take another 10 degrees off
    // xDeg.
    engine.input().queue({InputEvent::Kind::MouseUp, "", 0, vec2(0.f)});
    engine.input().queue({InputEvent::Kind::MouseDelta, "", 0, vec2(50.f, 0.f)});
    step(1);
    EXPECT_FLOAT_EQ(r.xDeg, -2.f) << "movement without the button held does nothing";
}

TEST_F(RotateDragTest, EasesTowardsTheTargetByTheSameShareEachFrame) {
    rotate& r = turner(10.f);
    // Sets the target directly, without a drag; xDeg is the turn about the vertical axis, as the
    // Euler angles below show.
    r.xDeg = -90.f;
    const quat target = fromEuler(vec3(0.f, -90.f, 0.f));
    float remaining = 90.f;
    for (int i = 0; i < 10; ++i) {
        step(1, 0.02);  // factor 0.2 of the remaining turn each frame
        const float now = angleBetween(r.transform().rotation(), target);
        // 90 degrees shrink to 72, then 57.6, and so on. Checking the ratio rather than the angle
        // keeps one tolerance for all ten frames.
        EXPECT_NEAR(now / remaining, 0.8f, 0.02f) << "frame " << i;
        remaining = now;
    }
    // The target holds the full turn from the start; only the object lags behind.
    EXPECT_GT(std::abs(glm::dot(r.target(), target)), 0.99999f);
}

TEST_F(RotateDragTest, LerpSpeedZeroNeverMovesTheObject) {
    rotate& r = turner(0.f);
    for (int i = 0; i < 5; ++i) {
        drag(vec2(40.f, 25.f));
        step(1);
    }
    // Each drag takes 4 * 2 = 8 degrees off, about -40 after five, so the input did arrive
    // although the object stayed put.
    EXPECT_LT(r.xDeg, -30.f);
    EXPECT_GT(std::abs(glm::dot(r.transform().rotation(), quat(1.f, 0.f, 0.f, 0.f))), 0.999999f);
}

}  // namespace
}  // namespace sp::test
