// Sun shadows and the render settings that switch them and the anti-aliasing while running.
#include "GlTestSupport.h"
#include "SmallScene.h"

#include "platform/engine/Log.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace sp::test {
namespace {

TEST(RenderSettings, AntiAliasingNamesAndSamples) {
    struct Case {
        const char* text;
        AntiAliasing aa;
        int gpuSamples, softwareSamples;
    };
    for (const Case& c : {Case{"auto", AntiAliasing::Auto, 4, 0}, Case{"off", AntiAliasing::Off, 0, 0},
                          Case{"msaa2", AntiAliasing::Msaa2, 2, 2}, Case{"msaa4", AntiAliasing::Msaa4, 4, 4}}) {
        AntiAliasing parsed = AntiAliasing::Off;
        ASSERT_TRUE(parseAntiAliasing(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.aa);
        EXPECT_STREQ(antiAliasingName(c.aa), c.text);
        EXPECT_EQ(samplesFor(c.aa, false), c.gpuSamples) << c.text;
        EXPECT_EQ(samplesFor(c.aa, true), c.softwareSamples) << c.text;
    }
    AntiAliasing untouched = AntiAliasing::Msaa2;
    EXPECT_FALSE(parseAntiAliasing("MSAA4", untouched));
    EXPECT_FALSE(parseAntiAliasing("", untouched));
    EXPECT_EQ(untouched, AntiAliasing::Msaa2);
    EXPECT_TRUE(isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(isSoftwareRenderer("Mali-G78"));
    // A browser's unmasked name for its CPU renderer; its masked one names no driver at all.
    EXPECT_TRUE(isSoftwareRenderer(
        "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)"));
    EXPECT_FALSE(isSoftwareRenderer("WebKit WebGL"));
}

// A floating box over the ground under a high sun, seen from above and behind.
struct ShadowScene {
    Renderer& r;
    MeshHandle ground, box;
    Material groundMat, boxMat;
    DrawList draws;
    RenderView view;

    explicit ShadowScene(Renderer& renderer) : r(renderer) {
        ground = r.createMesh(mesh::plane({60.f, 60.f}, 4));
        box = r.createMesh(mesh::box());
        groundMat.color = rgb(0xc8c0a0);
        boxMat.color = rgb(0x806040);
        draws.meshes.push_back({ground, &groundMat, glm::mat4(1.f)});
        draws.meshes.push_back({box, &boxMat,
                                glm::translate(glm::mat4(1.f), kBox) * glm::scale(glm::mat4(1.f), glm::vec3(2.f))});
        view.camera.position = {0.f, 6.f, -2.f};
        view.camera.rotation = lookAlong(glm::vec3(0.f, 0.f, 7.f) - view.camera.position);
        view.environment.sun.direction = {0.f, -1.f, 0.f};
        view.draws = &draws;
    }
    ~ShadowScene() {
        r.destroyMesh(ground);
        r.destroyMesh(box);
    }
    Frame frame() const { return Frame{{view}, nullptr, nullptr}; }
    static constexpr glm::vec3 kBox{3.f, 2.5f, 7.f};
};

class ShadowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = new OffscreenGl;
        ASSERT_TRUE(gl_->open(320, 180, false, -1));
    }
    static void TearDownTestSuite() {
        gl_->close();
        delete gl_;
    }
    /// Brightness of the ground right under the box and of open ground beside it.
    std::pair<float, float> groundUnderAndBeside(bool shadows) {
        // Starts from the current settings so that just the shadow switch changes and the
        // anti-aliasing stays as it was.
        RenderSettings s = gl_->renderer->settings();
        s.shadows = shadows;
        gl_->renderer->setSettings(s);
        ShadowScene scene(*gl_->renderer);
        gl_->renderer->render(scene.frame());
        const Image shot = gl_->renderer->screenshot();
        const glm::vec2 size(shot.width(), shot.height());
        // The camera looks under the floating box at the ground below it.
        const glm::vec3 under = scene.view.camera.worldToScreen({ShadowScene::kBox.x, 0.f, ShadowScene::kBox.z}, size);
        // Open ground at the same z, 7 units to the left of the box centre, clear of a shadow that
        // falls straight down.
        const glm::vec3 open = scene.view.camera.worldToScreen({-4.f, 0.f, ShadowScene::kBox.z}, size);
        // Kept in a member because the return value carries the two brightnesses; it describes the
        // latest call.
        casters_ = gl_->renderer->stats().shadowCasters;
        return {brightness(sample(shot, {under.x, under.y})), brightness(sample(shot, {open.x, open.y}))};
    }
    static OffscreenGl* gl_;
    int casters_ = 0;
};
OffscreenGl* ShadowTest::gl_ = nullptr;

// The unshadowed render is the baseline, so the limits are relative to this scene's own lighting.
// Both meshes, ground included, count as casters, hence 2.
TEST_F(ShadowTest, TheSunCastsAShadowOnlyWhereSomethingBlocksIt) {
    takeLogLines();
    const auto [litUnder, litOpen] = groundUnderAndBeside(false);
    EXPECT_EQ(casters_, 0);
    const auto [shadedUnder, shadedOpen] = groundUnderAndBeside(true);
    EXPECT_EQ(casters_, 2);
    EXPECT_LT(shadedUnder, litUnder * 0.8f) << "the ground under the box is in its shadow";
    EXPECT_NEAR(shadedOpen, litOpen, 0.03f) << "open ground is untouched, and no surface shadows itself";
    EXPECT_NEAR(litUnder, litOpen, 0.03f);
    // Switched off again while running, the shadow goes.
    EXPECT_NEAR(groundUnderAndBeside(false).first, litUnder, 0.01f);
    for (const std::string& line : takeLogLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

// The map keeps what stood still between redraws; what moves, changes or goes must take its
// shadow along, while the camera stays where it is.
TEST_F(ShadowTest, ACasterThatMovesOrGoesLeavesNoShadowBehind) {
    GlRenderer& r = *gl_->renderer;
    RenderSettings s = r.settings();
    s.shadows = true;
    r.setSettings(s);
    ShadowScene scene(r);
    const glm::vec3 there{-4.f, 2.5f, 7.f};
    // Ground brightness under the box's first place and under `there`, after enough frames for a redraw.
    auto groundUnder = [&] {
        for (int i = 0; i < 6; ++i) r.render(scene.frame());
        const Image shot = r.screenshot();
        const glm::vec2 size(shot.width(), shot.height());
        auto at = [&](glm::vec3 p) {
            const glm::vec3 px = scene.view.camera.worldToScreen({p.x, 0.f, p.z}, size);
            return brightness(sample(shot, {px.x, px.y}));
        };
        return std::pair{at(ShadowScene::kBox), at(there)};
    };
    const auto [shaded, open] = groundUnder();
    ASSERT_LT(shaded, open * 0.8f) << "the box casts at first";
    MeshDraw& box = scene.draws.meshes[1];
    box.world = glm::translate(glm::mat4(1.f), there) * glm::scale(glm::mat4(1.f), glm::vec3(2.f));
    const auto [left, reached] = groundUnder();
    EXPECT_NEAR(left, open, 0.03f) << "no shadow stays where the box was";
    EXPECT_NEAR(reached, shaded, 0.03f) << "the shadow went with it";
    // Kept with what stands still once the camera has stepped away and back; then changed under
    // the same handle: its vertices are now some metres off, still in the map.
    scene.view.camera.position.x += 1.f;
    groundUnder();
    scene.view.camera.position.x -= 1.f;
    groundUnder();
    MeshData elsewhere = mesh::box();
    for (glm::vec3& p : elsewhere.positions) p.z += 5.f;
    ASSERT_TRUE(r.updateMesh(box.mesh, elsewhere));
    EXPECT_NEAR(groundUnder().second, open, 0.03f) << "the changed mesh's old shadow is gone";
    scene.draws.meshes.pop_back();
    const auto [first, second] = groundUnder();
    EXPECT_NEAR(first, open, 0.03f);
    EXPECT_NEAR(second, open, 0.03f) << "a caster no longer drawn leaves no shadow";
}

TEST_F(ShadowTest, AntiAliasingFollowsTheSettingsWhileRunning) {
    GlRenderer& r = *gl_->renderer;
    RenderSettings s = r.settings();
    s.antiAliasing = AntiAliasing::Auto;
    r.setSettings(s);
    // What Auto means depends on the machine running the test, so the expected value asks the
    // renderer.
    EXPECT_EQ(r.msaaSamples(), r.softwareRenderer() ? 0 : 4);
    s.antiAliasing = AntiAliasing::Msaa4;
    r.setSettings(s);
    EXPECT_EQ(r.msaaSamples(), 4);
    ShadowScene scene(r);
    // Rendering after each switch matters: the sample count alone would not show that the new
    // targets can be drawn to and read back.
    r.render(scene.frame());
    EXPECT_FALSE(r.screenshot().empty()) << "new multisampled targets were made for the frame";
    s.antiAliasing = AntiAliasing::Off;
    r.setSettings(s);
    EXPECT_EQ(r.msaaSamples(), 0);
    r.render(scene.frame());
    EXPECT_FALSE(r.screenshot().empty());
    EXPECT_TRUE(r.warmUp());
}

}  // namespace
}  // namespace sp::test
