// Small meshes that look alike are drawn together, moved to world space on the CPU: the picture
// must be the one their own draws give, mirrored parts, lamps and shadows included, in fewer calls.
#include "GlTestSupport.h"
#include "SmallScene.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp::test {
namespace {

constexpr int kW = 320, kH = 180;

struct Picture {
    Image shot;
    RenderStats shadowFrame;
};

Picture draw(Window& window, bool batched) {
    RendererOptions ro;
    ro.msaaSamples = 0;
    ro.batchSmallMeshes = batched;
    ro.settings.shadows = true;
    auto r = GlRenderer::create(window, ro);
    if (!r) return {};
    const MeshHandle ground = r->createMesh(mesh::plane({40.f, 40.f}, 2));
    const MeshHandle box = r->createMesh(mesh::box());
    // Not symmetric, so a mirrored copy with its winding wrong would show its inside.
    MeshBuilder wedge;
    wedge.box({1.f, 0.4f, 0.6f}, {0.3f, 0.f, 0.f}, kWhite);
    wedge.box({0.3f, 1.f, 0.3f}, {-0.2f, 0.5f, 0.1f}, rgb(0xc0c0ff));
    const MeshHandle part = r->createMesh(wedge.take());
    Material groundMat, red, blue, glowing;
    groundMat.color = rgb(0xb0b0a0);
    red.color = rgb(0xc04030);
    blue.color = rgb(0x3050c0);
    glowing.color = rgb(0x808080);
    glowing.emissive = {0.2f, 0.1f, 0.f};
    DrawList draws;
    draws.meshes.push_back({ground, &groundMat, glm::mat4(1.f)});
    const Material* looks[] = {&red, &blue, &glowing, &red};
    for (int i = 0; i < 12; ++i) {
        const float x = -5.f + static_cast<float>(i % 6) * 2.f, z = 6.f + static_cast<float>(i / 6) * 3.f;
        const glm::vec3 scale = i % 3 == 1 ? glm::vec3(-1.f, 1.f, 1.f) : glm::vec3(1.f);
        const glm::quat turn = glm::angleAxis(0.4f * static_cast<float>(i), glm::vec3(0, 1, 0));
        draws.meshes.push_back({i % 2 ? part : box, looks[i % 4], trsMatrix({x, 0.6f, z}, turn, scale)});
    }
    // A lamp that reaches the nearer row only.
    draws.lights.push_back({{-3.f, 1.5f, 5.f}, {1.f, 0.6f, 0.3f}, 2.f, 4.f});
    RenderView view;
    view.camera.position = {0.f, 4.f, -3.f};
    view.camera.rotation = lookAlong(glm::vec3(0.f, 0.5f, 8.f) - view.camera.position);
    view.environment.sun.direction = {0.4f, -1.f, 0.3f};
    view.draws = &draws;
    const Frame frame{{view}, nullptr, nullptr};
    Picture out;
    r->render(frame);  // draws the shadow map
    out.shadowFrame = r->stats();
    out.shot = r->screenshot();
    r->destroyMesh(ground);
    r->destroyMesh(box);
    r->destroyMesh(part);
    return out;
}

TEST(SmallBatchTest, AlikeSmallMeshesShareACallAndKeepThePicture) {
    setLogEcho(false);
    OffscreenGl gl;
    ASSERT_TRUE(gl.open(kW, kH, false, 0)) << "offscreen GL is needed";
    gl.renderer.reset();
    const Picture together = draw(gl.window, true);
    const Picture apart = draw(gl.window, false);
    ASSERT_FALSE(together.shot.empty());
    ASSERT_FALSE(apart.shot.empty());
    int differing = 0, most = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba8 a = together.shot.at(x, y), b = apart.shot.at(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            most = std::max(most, d);
            differing += d > 3 ? 1 : 0;
        }
    // Rounding of the CPU's transform against the GPU's can move an edge pixel, nothing more.
    EXPECT_LT(differing, 40) << "largest difference " << most;
    EXPECT_EQ(together.shadowFrame.meshesDrawn, apart.shadowFrame.meshesDrawn);
    EXPECT_EQ(together.shadowFrame.shadowCasters, apart.shadowFrame.shadowCasters);
    // Apart: 13 meshes, 13 casters and the sky. Together: the ground, a call per look and lamp set
    // (three looks, lit by the lamp or not), the sky and one for every caster.
    EXPECT_EQ(apart.shadowFrame.drawCalls, 27);
    EXPECT_LE(together.shadowFrame.drawCalls, 1 + 6 + 1 + 1);
}

}  // namespace
}  // namespace sp::test
