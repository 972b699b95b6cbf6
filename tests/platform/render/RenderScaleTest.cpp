// A render scale below 1 draws the 3D view smaller and stretches it over the window, while the
// canvas keeps the window's full size; back at 1 the frame is as before.
#include "GlTestSupport.h"
#include "SmallScene.h"

#include "platform/engine/Log.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sp::test {
namespace {

constexpr int kW = 320, kH = 180;

TEST(RenderScaleTest, TheViewShrinksTheCanvasStaysSharpAndFullScaleIsUnchanged) {
    setLogEcho(false);
    OffscreenGl gl;
    ASSERT_TRUE(gl.open(kW, kH, false, 0)) << "offscreen GL is needed";
    Renderer& r = *gl.renderer;
    {
        const MeshHandle ground = r.createMesh(mesh::plane({60.f, 60.f}, 4)), box = r.createMesh(mesh::box());
        Material groundMat, boxMat;
        groundMat.color = rgb(0xc8c0a0);
        boxMat.color = rgb(0x806040);
        DrawList draws;
        draws.meshes.push_back({ground, &groundMat, glm::mat4(1.f)});
        // Turned, so its edges cross the pixel grid and show the resolution they were drawn at.
        draws.meshes.push_back({box, &boxMat,
                                trsMatrix({0.f, 1.f, 6.f}, glm::angleAxis(0.6f, glm::vec3(0, 1, 0)), glm::vec3(2.f))});
        RenderView view;
        view.camera.position = {0.f, 2.f, 0.f};
        view.camera.rotation = lookAlong(glm::vec3(0.f, 1.f, 6.f) - view.camera.position);
        view.environment.sun.direction = {0.3f, -1.f, 0.2f};
        view.draws = &draws;
        // A one-pixel line on the canvas: sharp only if the canvas is drawn at full size.
        Canvas2D canvas;
        canvas.begin({kW, kH});
        canvas.rect({101.f, 0.f, 1.f, static_cast<float>(kH)}, kWhite);
        const Frame frame{{view}, &canvas, nullptr};
        auto shot = [&](float scale) {
            RenderSettings s = r.settings();
            s.renderScale = scale;
            s.shadows = false;  // a kept shadow map would change the count of calls between frames
            r.setSettings(s);
            r.render(frame);
            return r.screenshot();
        };
        const Image full = shot(1.f);
        const int fullCalls = r.stats().drawCalls;
        const Image half = shot(0.5f);
        EXPECT_EQ(r.stats().drawCalls, fullCalls + 1) << "one more call stretches the view";
        const Image again = shot(1.f);
        ASSERT_EQ(full.width(), kW);
        ASSERT_EQ(half.width(), kW);

        int changed = 0;
        double meanDiff = 0.0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgba8 a = full.at(x, y), b = half.at(x, y), c = again.at(x, y);
                EXPECT_EQ(a, c) << "back at full scale the frame is as before, at " << x << "," << y;
                if (x == 101) {
                    EXPECT_EQ(b, (Rgba8{255, 255, 255, 255})) << "the canvas line at row " << y;
                }
                if (x == 100 || x == 101 || x == 102) continue;
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                meanDiff += d;
                changed += d > 8 ? 1 : 0;
            }
        meanDiff /= kW * kH;
        // The same scene, softer at its edges: some pixels move, the picture as a whole does not.
        EXPECT_GT(changed, 20) << "the view was drawn at half size";
        EXPECT_LT(meanDiff, 4.0);
        // Beside the line the neighbours are the view's, not a smear of the line.
        for (int y = 0; y < kH; y += 17)
            for (int x : {100, 102}) EXPECT_NEAR(half.at(x, y).g, full.at(x, y).g, 24) << x << "," << y;

        RenderSettings s = r.settings();
        s.renderScale = 0.1f;
        r.setSettings(s);
        EXPECT_FLOAT_EQ(r.settings().renderScale, 0.5f);
        s.renderScale = std::numeric_limits<float>::quiet_NaN();
        r.setSettings(s);
        EXPECT_FLOAT_EQ(r.settings().renderScale, 1.f);
        r.destroyMesh(ground);
        r.destroyMesh(box);
    }
    gl.close();
}

}  // namespace
}  // namespace sp::test
