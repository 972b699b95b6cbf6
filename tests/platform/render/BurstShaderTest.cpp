// The burst effect on desktop GL and GL ES: its parameters show in the picture, it is blended over
// what is behind it, and it burns away to nothing as its clip value runs out.
#include "GlTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

namespace sp::test {
namespace {

// The defaults are the full-life look: three channels weighted equally and a clip of 1. Tests
// override the values to burn the effect away or change its pattern.
struct BurstParams {
    glm::vec4 channels{1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 0.f};
    float range = 0.4f;
    float clip = 1.f;
};

// A grey wall with the burst 4 m in front of the camera; the centre pixel of the picture.
Image drawBurst(bool gles, const BurstParams& p) {
    takeLogLines();
    OffscreenGl gl;
    // An empty image tells the caller that no context could be opened, so tests check empty()
    // before reading pixels.
    if (!gl.open(160, 120, gles, 0)) return {};
    Image shot;
    {
        // Everything that uses the renderer stays in this block, so the picture is read and the
        // meshes are destroyed before gl.close() ends the context.
        Renderer& r = *gl.renderer;
        const MeshHandle ball = r.createMesh(mesh::sphere(3.f, 20, 14));
        const MeshHandle wall = r.createMesh(mesh::box(glm::vec3(20.f, 20.f, 0.2f)));
        Material wallMat;
        wallMat.color = rgb(0x404040);
        wallMat.unlit = true;
        Material burst;
        burst.shader = MaterialShader::Burst;
        burst.setVector("_ChannelFactor", p.channels);
        burst.setVector("_Range", glm::vec4(p.range, 0.f, 0.f, 0.f));
        burst.setFloat("_ClipRange", p.clip);
        DrawList draws;
        // The draw list stores the address of each material and the view that of the list, so
        // these locals must outlive render().
        draws.meshes.push_back({wall, &wallMat, trsMatrix(glm::vec3(0.f, 0.f, 10.f))});
        draws.meshes.push_back({ball, &burst, trsMatrix(glm::vec3(0.f, 0.f, 4.f))});
        Frame f;
        RenderView view;
        view.camera.clear = ClearMode::Color;
        view.environment.fog.mode = FogMode::None;
        view.draws = &draws;
        f.views.push_back(view);
        r.render(f);
        shot = r.screenshot();
        r.destroyMesh(ball);
        r.destroyMesh(wall);
    }
    gl.close();
    // Any logged line containing "error" fails the test that asked for the picture, even if an
    // image came back.
    for (const std::string& line : takeLogLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    return shot;
}

// Alpha is dropped. The image must not be empty, as there would be no centre pixel to read.
glm::vec3 centre(const Image& img) { return glm::vec3(img.at(img.width() / 2, img.height() / 2).toVec4()); }

// The parameter selects the context: true for GL ES, false for desktop GL.
class BurstShaderTest : public ::testing::TestWithParam<bool> {};

TEST_P(BurstShaderTest, ShowsFireAtFullLifeAndNothingOnceBurntAway) {
    const bool gles = GetParam();
    const Image full = drawBurst(gles, {});
    ASSERT_FALSE(full.empty()) << (gles ? "GL ES 3.0" : "desktop GL") << " context or burst shader failed";
    const glm::vec3 fire = centre(full);
    EXPECT_GT(fire.x, 0.5f) << "hot in the middle";
    EXPECT_GT(fire.x, fire.z + 0.2f) << "fire colours, red over blue";

    // With clip at 0 the burst must add nothing. The wall is unlit and fog is off, so its own
    // colour of 0x40 / 255, about 0.25, has to come through unchanged.
    const Image gone = drawBurst(gles, {{1.f / 3.f, 1.f / 3.f, 1.f / 3.f, 0.f}, 1.4f, 0.f});
    ASSERT_FALSE(gone.empty());
    const glm::vec3 wall = centre(gone);
    EXPECT_NEAR(wall.x, 0x40 / 255.f, 0.02f) << "only the wall behind is left";
    EXPECT_NEAR(wall.z, 0x40 / 255.f, 0.02f);
    EXPECT_TRUE(full.savePng((testOutputDir() / (gles ? "burst_es.png" : "burst.png")).string()));
}

TEST_P(BurstShaderTest, TheChannelFactorsChangeThePattern) {
    const Image a = drawBurst(GetParam(), {{1.f, 0.f, 0.f, 0.f}, 0.8f, 0.7f});
    const Image b = drawBurst(GetParam(), {{0.f, 0.f, 1.f, 0.f}, 0.8f, 0.7f});
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    double diff = 0.0;
    // Values are widened to int before subtracting, so a darker pixel in the first picture gives a
    // true difference. The average is over the whole picture, so parts that stay the same pull it
    // down.
    for (size_t i = 0; i < a.pixels().size(); ++i) diff += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    EXPECT_GT(diff / a.pixels().size(), 2.0);
}

// Runs each test once per context, with Desktop or Gles in its name.
INSTANTIATE_TEST_SUITE_P(Contexts, BurstShaderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "Desktop"; });

}  // namespace
}  // namespace sp::test
