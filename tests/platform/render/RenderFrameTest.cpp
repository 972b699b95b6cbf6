// Whole frames drawn offscreen and checked at pixels whose meaning is known.
#include "GlTestSupport.h"
#include "SmallScene.h"

#include "platform/engine/Log.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace sp::test {
namespace {

constexpr int kW = 640, kH = 360;

/// What the current window's back buffer holds now, top row first.
Image windowPixels() {
    Image window(kW, kH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.pixels().data());
    window.flipVertical();
    return window;
}

/// The largest difference of a colour channel between two frames.
int largestDifference(const Image& a, const Image& b) {
    int most = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba8 p = a.at(x, y), q = b.at(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

class RenderFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = new OffscreenGl;
        ASSERT_TRUE(gl->open(kW, kH)) << "offscreen GL is needed for these tests";
    }
    static void TearDownTestSuite() {
        gl->close();
        delete gl;
        gl = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(gl && gl->renderer);
        gl->window.makeCurrent();
        takeLogLines();
    }
    void TearDown() override {
        // Frames that draw right raise no GL errors and log nothing alarming.
        for (const std::string& line : takeLogLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
    static Image draw(const Frame& f) {
        gl->renderer->render(f);
        return gl->renderer->screenshot();
    }
    static glm::vec2 target() { return glm::vec2(gl->window.drawableSize()); }
    static OffscreenGl* gl;
};
OffscreenGl* RenderFrameTest::gl = nullptr;

TEST_F(RenderFrameTest, SmallSceneLooksRight) {
    SmallScene scene(*gl->renderer);
    const Image img = draw(scene.frame(target()));
    ASSERT_EQ(img.width(), kW);
    ASSERT_EQ(img.height(), kH);
    const auto png = testOutputDir() / "small_scene.png";
    ASSERT_TRUE(img.savePng(png.string()));
    std::printf("picture: %s\n", png.c_str());

    const Camera cam = scene.camera();
    const Environment env = scene.environment();
    auto at = [&](glm::vec3 world) { return glm::vec2(cam.worldToScreen(world, target())); };

    // Sky: the top row lies on the horizon-to-zenith gradient, further towards the zenith than the
    // sky just above the horizon.
    const glm::vec3 top = sample(img, {kW * 0.5f, 2.f});
    const glm::vec3 axis = env.sky.zenith - env.sky.horizon;
    const float t = glm::dot(top - env.sky.horizon, axis) / glm::dot(axis, axis);
    EXPECT_LT(glm::distance(top, env.sky.horizon + axis * t), 0.02f);
    const float horizonY = cam.worldToScreen(cam.position + glm::vec3(100.f, 0.f, 116.f), target()).y;
    const glm::vec3 low = sample(img, {kW * 0.75f, horizonY - 12.f});
    const float tLow = glm::dot(low - env.sky.horizon, axis) / glm::dot(axis, axis);
    EXPECT_GT(t, tLow + 0.1f);
    EXPECT_GT(t, 0.2f);

    // The sun shines on the box's -X side; its -Z side faces away.
    const glm::vec3 c = SmallScene::kBoxCenter;
    const glm::vec3 lit = sample(img, at(c + glm::vec3(-0.5f, 0.1f, 0.1f)));
    const glm::vec3 shade = sample(img, at(c + glm::vec3(0.2f, 0.1f, -0.5f)));
    EXPECT_GT(brightness(lit), brightness(shade) + 0.3f);

    // Fog: the far twin is nearer the fog colour than the near one, with the same light on it.
    const glm::vec3 nearTwin = sample(img, at(SmallScene::kNearTwin + glm::vec3(-0.5f, 0.1f, 0.f)));
    const glm::vec3 farTwin = sample(img, at(SmallScene::kFarTwin + glm::vec3(-0.5f * SmallScene::kFarSize, 0.5f, 0.f)));
    EXPECT_LT(glm::distance(farTwin, env.fog.color), glm::distance(nearTwin, env.fog.color) - 0.1f);

    // UI: the panel shows its own colour; a radial fill of 0.25 covers just the top-right quarter.
    EXPECT_LT(glm::distance(sample(img, {SmallScene::kPanel.x + 90, SmallScene::kPanel.y + 40}),
                            glm::vec3(rgb(0x1c2a44))),
              0.03f);
    const Rect q = SmallScene::kRadial;
    const glm::vec3 yellow(rgb(0xffd400));
    EXPECT_LT(glm::distance(sample(img, {q.x + q.w * 0.75f, q.y + q.h * 0.25f}), yellow), 0.03f);
    for (glm::vec2 p : {glm::vec2(0.25f, 0.25f), glm::vec2(0.25f, 0.75f), glm::vec2(0.75f, 0.75f)})
        EXPECT_GT(glm::distance(sample(img, {q.x + q.w * p.x, q.y + q.h * p.y}), yellow), 0.3f) << p.x << "," << p.y;
}

TEST_F(RenderFrameTest, RedPointLightReddensTheShadedSide) {
    SmallScene scene(*gl->renderer);
    scene.withUi = false;
    const Camera cam = scene.camera();
    const glm::vec2 p(cam.worldToScreen(SmallScene::kBoxCenter + glm::vec3(0.1f, 0.1f, -0.5f), target()));
    const glm::vec3 with = sample(draw(scene.frame(target())), p);
    scene.withRedLight = false;
    const glm::vec3 without = sample(draw(scene.frame(target())), p);
    EXPECT_GT(with.x, without.x + 0.15f);
    EXPECT_LT(std::abs(with.z - without.z), 0.08f);  // red light adds little blue
}

// A wide ground is lit patch by patch: lamps must add up whatever their number (the shader
// unrolls small counts and loops over larger ones), and a lamp lights the patches round it alike.
TEST_F(RenderFrameTest, LampsAddUpOnAWideGroundAcrossItsPatches) {
    const MeshHandle ground = gl->renderer->createMesh(mesh::plane({120.f, 120.f}, 24));  // 5 m quads
    Material grey;
    grey.color = glm::vec4(0.5f, 0.5f, 0.5f, 1.f);
    RenderView view;
    view.camera.position = {0.f, 9.f, -4.f};
    view.camera.rotation = lookAlong(glm::vec3(0.f, 0.f, 5.f) - view.camera.position);
    view.environment.sun.intensity = 0.f;
    view.environment.ambient = view.environment.ambientGround = glm::vec3(0.3f);
    view.environment.fog.mode = FogMode::None;
    DrawList draws;
    draws.meshes.push_back({ground, &grey, glm::mat4(1.f)});
    view.draws = &draws;
    Frame f;
    auto at = [&](const Image& img, glm::vec3 w) {
        return brightness(sample(img, glm::vec2(view.camera.worldToScreen(w, target()))));
    };
    auto lit = [&](int n, glm::vec3 lamp) {
        draws.lights.assign(static_cast<size_t>(n), PointLight{lamp, glm::vec3(1.f), 0.3f, 4.f});
        draws.lights.push_back({{40.f, 1.f, 40.f}, glm::vec3(1.f, 0.f, 0.f), 1.f, 4.f});  // out of view
        f.views = {view};
        return draw(f);
    };
    const glm::vec3 lamp(0.f, 1.f, 5.f);
    const glm::vec3 below = lamp - glm::vec3(0.f, 1.f, 0.f);
    const Image dark = lit(0, lamp);
    const float base = at(dark, below);
    EXPECT_NEAR(base, at(dark, {6.f, 0.f, 9.f}), 0.02f);
    const float step = at(lit(1, lamp), below) - base;
    ASSERT_GT(step, 0.1f);
    for (int n : {2, 3, 4, 5, 7}) {
        const Image img = lit(n, lamp);
        EXPECT_NEAR(at(img, below) - base, n * step, 0.15f * n * step) << n << " lamps";
        EXPECT_NEAR(at(img, {6.f, 0.f, 9.f}), base, 0.02f) << n << " lamps, beyond their reach";
    }
    // Wherever the patch borders fall, the pool of light is the same on both sides of the lamp.
    for (float x = -6.f; x <= 6.f; x += 1.f) {
        const glm::vec3 p(x, 1.f, 5.f);
        const Image img = lit(3, p);
        for (float dx : {0.8f, 1.6f}) {
            const float left = at(img, {x - dx, 0.f, 5.f}), right = at(img, {x + dx, 0.f, 5.f});
            EXPECT_GT(left, base + 0.3f * step) << x << " " << dx;
            EXPECT_NEAR(left, right, 0.03f) << x << " " << dx;
        }
    }
    gl->renderer->destroyMesh(ground);
}

TEST_F(RenderFrameTest, FogOffLeavesTheFarBoxItsOwnColour) {
    SmallScene scene(*gl->renderer);
    scene.withUi = false;
    scene.withFog = false;
    const Camera cam = scene.camera();
    const glm::vec3 face = SmallScene::kFarTwin + glm::vec3(-0.5f * SmallScene::kFarSize, 0.5f, 0.f);
    const glm::vec3 clear = sample(draw(scene.frame(target())), glm::vec2(cam.worldToScreen(face, target())));
    scene.withFog = true;
    const glm::vec3 fogged = sample(draw(scene.frame(target())), glm::vec2(cam.worldToScreen(face, target())));
    const glm::vec3 fogColor = scene.environment().fog.color;
    EXPECT_LT(glm::distance(fogged, fogColor), glm::distance(clear, fogColor));
}

TEST_F(RenderFrameTest, ViewsDrawInDepthOrderWithinTheirViewports) {
    // The overlay is listed first but has the higher depth: it must end up on top, on the right half only.
    RenderView overlay;
    overlay.camera.depth = 5;
    overlay.camera.viewport = {0.5f, 0.f, 0.5f, 1.f};
    overlay.camera.clear = ClearMode::Color;
    overlay.camera.clearColor = rgb(0xff0000);
    RenderView world;
    world.camera.clear = ClearMode::Sky;
    world.environment.sky.mode = SkyMode::Color;
    world.environment.sky.color = {0.f, 0.f, 1.f};
    Frame f;
    f.views = {overlay, world};
    const Image img = draw(f);
    EXPECT_LT(glm::distance(sample(img, {kW * 0.25f, kH * 0.5f}), glm::vec3(0, 0, 1)), 0.01f);
    EXPECT_LT(glm::distance(sample(img, {kW * 0.75f, kH * 0.5f}), glm::vec3(1, 0, 0)), 0.01f);
}

TEST_F(RenderFrameTest, CullingMaskDepthOnlyAndTransparency) {
    const MeshHandle cube = gl->renderer->createMesh(mesh::box());
    Material red, glass;
    red.color = rgb(0xff0000);
    red.unlit = true;
    glass.color = glm::vec4(0.f, 0.f, 1.f, 0.5f);
    glass.unlit = true;
    glass.transparent = true;
    RenderView world;
    world.camera.clear = ClearMode::Color;
    world.camera.clearColor = kBlack;
    world.camera.cullingMask = 0x1;
    DrawList draws;
    const glm::mat4 ahead = trsMatrix({0, 0, 4});
    draws.meshes.push_back({cube, &glass,
                            trsMatrix({0, 0, 2.5f}, glm::quat(1, 0, 0, 0), glm::vec3(0.5f))});  // listed first
    draws.meshes.push_back({cube, &red, ahead});
    draws.meshes.push_back({cube, &red, trsMatrix({-1.2f, 0, 4}), 0x2});  // a layer this camera skips
    world.draws = &draws;
    Frame f;
    f.views = {world};
    Image img = draw(f);
    const glm::vec2 centre(kW * 0.5f, kH * 0.5f);
    // Half-transparent blue over red, drawn after the opaque box although listed before it.
    EXPECT_LT(glm::distance(sample(img, centre), glm::vec3(0.5f, 0.f, 0.5f)), 0.03f);
    const glm::vec2 skipped(world.camera.worldToScreen({-1.2f, 0, 4}, target()));
    EXPECT_LT(brightness(sample(img, skipped)), 0.01f);
    EXPECT_EQ(gl->renderer->stats().meshDraws, 3);
    EXPECT_EQ(gl->renderer->stats().meshesDrawn, 2);

    // A second, depth-only view keeps the first view's colour and draws over it.
    RenderView weapon = world;
    weapon.camera.depth = 1;
    weapon.camera.clear = ClearMode::DepthOnly;
    DrawList weaponDraws;
    Material green = red;
    green.color = rgb(0x00ff00);
    weaponDraws.meshes.push_back({cube, &green, trsMatrix({1.5f, 0, 4})});
    weapon.draws = &weaponDraws;
    f.views = {world, weapon};
    img = draw(f);
    EXPECT_LT(glm::distance(sample(img, centre), glm::vec3(0.5f, 0.f, 0.5f)), 0.03f);
    const glm::vec2 gun(world.camera.worldToScreen({1.5f, 0, 4}, target()));
    EXPECT_LT(glm::distance(sample(img, gun), glm::vec3(0, 1, 0)), 0.02f);
    gl->renderer->destroyMesh(cube);
}

TEST_F(RenderFrameTest, BlurSoftensHardEdges) {
    const MeshHandle cube = gl->renderer->createMesh(mesh::box());
    Material white;
    white.unlit = true;
    RenderView v;
    v.camera.clear = ClearMode::Color;
    v.camera.clearColor = kBlack;
    DrawList draws;
    // A white box covering the left part of the screen: a hard vertical edge near x = kW / 2.
    draws.meshes.push_back({cube, &white, trsMatrix({-1.f, 0, 3}, glm::quat(1, 0, 0, 0), glm::vec3(2.f, 4.f, 0.1f))});
    v.draws = &draws;
    Frame f;
    f.views = {v};
    const Image sharp = draw(f);
    const glm::vec3 edgePoint(0.f, 0.f, 2.95f);
    const float edgeX = v.camera.worldToScreen(edgePoint, target()).x;
    auto profile = [&](const Image& img, float dx) { return brightness(sample(img, {edgeX + dx, kH * 0.5f})) / 3.f; };
    EXPECT_GT(profile(sharp, -4.f), 0.97f);
    EXPECT_LT(profile(sharp, 4.f), 0.03f);
    f.views[0].camera.blur = true;
    const Image soft = draw(f);
    EXPECT_EQ(gl->renderer->stats().blurredViews, 1);
    EXPECT_GT(profile(soft, 4.f), 0.08f);
    EXPECT_LT(profile(soft, -4.f), 0.92f);
    // Far from the edge nothing changes.
    EXPECT_GT(profile(soft, -60.f), 0.95f);
    EXPECT_LT(profile(soft, 60.f), 0.05f);
    gl->renderer->destroyMesh(cube);
}

TEST_F(RenderFrameTest, BlurredViewKeepsTheUiSharp) {
    SmallScene scene(*gl->renderer);
    const Image sharp = draw(scene.frame(target()));
    Frame f = scene.frame(target());
    f.views[0].camera.blur = true;
    const Image soft = draw(f);
    ASSERT_TRUE(soft.savePng((testOutputDir() / "blurred_scene.png").string()));
    // The crate's silhouette against the ground gets softer...
    const Camera cam = scene.camera();
    const glm::vec2 edge(cam.worldToScreen(SmallScene::kBoxCenter + glm::vec3(-0.5f, -0.2f, -0.5f), target()));
    float sharpStep = 0.f, softStep = 0.f;
    for (int dx = -6; dx < 6; ++dx) {
        const glm::vec3 a = glm::vec3(sharp.at(int(edge.x) + dx, int(edge.y)).toVec4()),
                        b = glm::vec3(sharp.at(int(edge.x) + dx + 1, int(edge.y)).toVec4());
        const glm::vec3 c = glm::vec3(soft.at(int(edge.x) + dx, int(edge.y)).toVec4()),
                        d = glm::vec3(soft.at(int(edge.x) + dx + 1, int(edge.y)).toVec4());
        sharpStep = std::max(sharpStep, glm::distance(a, b));
        softStep = std::max(softStep, glm::distance(c, d));
    }
    EXPECT_LT(softStep, sharpStep * 0.5f);
    // ...while the canvas, drawn after the blur, is untouched.
    for (glm::vec2 p : {glm::vec2(SmallScene::kPanel.x + 90, SmallScene::kPanel.y + 40),
                        glm::vec2(SmallScene::kRadial.x + 72, SmallScene::kRadial.y + 24)})
        EXPECT_EQ(soft.at(int(p.x), int(p.y)), sharp.at(int(p.x), int(p.y)));
}

TEST_F(RenderFrameTest, ParticlesAndLabelsShow) {
    RenderView v;
    v.camera.clear = ClearMode::Color;
    v.camera.clearColor = kBlack;
    DrawList draws;
    BillboardBatch sparks;
    sparks.additive = true;
    sparks.billboards.push_back({{-1.f, 0.f, 5.f}, 1.f, rgb(0xff8000)});
    draws.billboards.push_back(sparks);
    TextLabel label;
    label.text = "HI";
    label.position = {1.f, 0.f, 5.f};
    label.size = 1.f;
    label.color = rgb(0x00ff00);
    draws.labels.push_back(label);
    v.draws = &draws;
    Frame f;
    f.views = {v};
    const Image img = draw(f);
    const glm::vec3 dot = sample(img, glm::vec2(v.camera.worldToScreen({-1.f, 0.f, 5.f}, target())));
    EXPECT_GT(dot.x, 0.8f);
    EXPECT_GT(dot.x, dot.z + 0.5f);
    // Count green text pixels around the label's position.
    const glm::vec2 c(v.camera.worldToScreen(label.position, target()));
    int green = 0;
    for (int y = int(c.y) - 30; y < int(c.y) + 30; ++y)
        for (int x = int(c.x) - 60; x < int(c.x) + 60; ++x) green += img.at(x, y).g > 128 && img.at(x, y).r < 60;
    EXPECT_GT(green, 100);
    EXPECT_EQ(gl->renderer->stats().billboards, 1);
    EXPECT_EQ(gl->renderer->stats().labels, 1);
}

TEST_F(RenderFrameTest, CanvasScissorClipsAndScalesToTheDrawable) {
    Canvas2D canvas;
    canvas.begin({320.f, 180.f});  // half the drawable: everything doubles
    canvas.pushScissor({0.f, 0.f, 80.f, 180.f});
    canvas.rect({40.f, 40.f, 100.f, 40.f}, rgb(0xffffff));
    canvas.popScissor();
    RenderView v;
    v.camera.clear = ClearMode::Color;
    v.camera.clearColor = kBlack;
    Frame f;
    f.views = {v};
    f.canvas = &canvas;
    const Image img = draw(f);
    EXPECT_GT(brightness(sample(img, {120.f, 120.f})), 2.9f);  // inside rect and clip
    EXPECT_LT(brightness(sample(img, {200.f, 120.f})), 0.1f);  // inside rect, outside the clip
    EXPECT_LT(brightness(sample(img, {120.f, 60.f})), 0.1f);   // above the rect
}

// The window gets exactly the finished frame: no shift, flip or filtering on the way.
TEST_F(RenderFrameTest, PresentCopiesTheFrameToTheWindowExactly) {
    SmallScene scene(*gl->renderer);
    Canvas2D canvas;
    canvas.begin(target());
    canvas.rect({0.f, 0.f, 3.f, 2.f}, rgb(0xff0000));  // marks the top-left corner
    canvas.rect({kW - 5.f, kH - 1.f, 5.f, 1.f}, rgb(0x00ff00));
    Frame f = scene.frame(target());
    f.canvas = &canvas;
    const Image shot = draw(f);
    const Image window = windowPixels();
    EXPECT_EQ(largestDifference(shot, window), 0);
    EXPECT_EQ(window.at(0, 0).r, 255);
    EXPECT_EQ(window.at(kW - 1, kH - 1).g, 255);
}

// A frame with no 3D view goes straight into the window; its screenshot, drawn again from the
// canvas into the scene target, must be the same picture up to blending's rounding, which can
// differ by one level between the window's format and the target's. A big picture's texels made
// ahead on another thread must give exactly the texture made the usual way, mip levels included
// (the picture is also drawn at well under half its size).
TEST_F(RenderFrameTest, CanvasOnlyFrameAndPreparedPictureMatchTheUsualPath) {
    auto picture = std::make_shared<Image>(720, 480);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            picture->set(x, y,
                         {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y),
                          static_cast<uint8_t>(64 + (x + y) % 192)});
    const std::shared_ptr<const Image> prepared = picture;
    const Image copy = *picture;
    std::thread([&] { GlRenderer::prepareTexels(prepared); }).join();
    const TextureHandle fromPrepared = gl->renderer->createTexture(*prepared);
    const TextureHandle usual = gl->renderer->createTexture(copy);

    auto frameWith = [](TextureHandle tex) {
        Canvas2D canvas;
        canvas.begin(target());
        canvas.rect({0.f, 0.f, 40.f, 30.f}, rgb(0x336699));
        canvas.image({50.f, 20.f, 240.f, 160.f}, tex, glm::vec4(1.f, 1.f, 1.f, 0.8f));
        canvas.image({300.f, 20.f, 300.f, 200.f}, tex);
        Frame f;
        f.canvas = &canvas;
        gl->renderer->render(f);
        Image window = windowPixels();
        return std::pair{window, gl->renderer->screenshot()};
    };
    const auto [window, shot] = frameWith(usual);
    ASSERT_EQ(glm::ivec2(shot.width(), shot.height()), glm::ivec2(kW, kH));
    EXPECT_LE(largestDifference(window, shot), 1);
    EXPECT_EQ(shot.at(10, 10), (Rgba8{0x33, 0x66, 0x99, 255}));
    EXPECT_NE(shot.at(400, 100), (Rgba8{0, 0, 0, 255})) << "the picture is drawn";
    EXPECT_EQ(largestDifference(frameWith(fromPrepared).second, shot), 0);
    gl->renderer->destroyTexture(fromPrepared);
    gl->renderer->destroyTexture(usual);
}

// A canvas whose first quad is a plain opaque backdrop over all of it gets that quad as a clear:
// one draw fewer and the very same pixels as the backdrop drawn in two halves. A backdrop that is
// translucent, clipped or short of an edge is drawn, so the view under it still shows through or
// beside it.
TEST_F(RenderFrameTest, OpaqueBackdropIsAClearWithTheDrawnPixels) {
    const glm::vec2 size = target();
    const glm::vec4 slate = rgb(0x1d2430);
    struct Case {
        const char* name;
        glm::vec4 colour;
        Rect box;
        bool clipped, cleared;
    };
    const Case cases[] = {
        {"opaque, over all", slate, {0.f, 0.f, size.x, size.y}, false, true},
        {"opaque, past the edges", slate, {-5.f, -5.f, size.x + 10.f, size.y + 10.f}, false, true},
        {"translucent", glm::vec4(0.2f, 0.3f, 0.4f, 0.5f), {0.f, 0.f, size.x, size.y}, false, false},
        {"one pixel short", slate, {0.f, 0.f, size.x - 1.f, size.y}, false, false},
        {"clipped", slate, {0.f, 0.f, size.x, size.y}, true, false},
    };
    const TextureHandle over = gl->renderer->createTexture(Image(4, 4, rgb(0xff8000)));
    auto drawWith = [&](const Case& c, bool halves) {
        Canvas2D canvas;
        canvas.begin(size);
        if (c.clipped) canvas.pushScissor({0.f, 0.f, size.x * 0.5f, size.y});
        if (halves) {
            const float half = c.box.w * 0.5f;
            canvas.rect({c.box.x, c.box.y, half, c.box.h}, c.colour);
            canvas.rect({c.box.x + half, c.box.y, c.box.w - half, c.box.h}, c.colour);
        } else {
            canvas.rect(c.box, c.colour);
        }
        if (c.clipped) canvas.popScissor();
        canvas.image({100.f, 100.f, 50.f, 40.f}, over, glm::vec4(1.f, 1.f, 1.f, 0.5f));  // a draw of its own
        RenderView v;                                                                    // a red view under the canvas
        v.camera.clear = ClearMode::Color;
        v.camera.clearColor = rgb(0xff0000);
        Frame f;
        f.views = {v};
        f.canvas = &canvas;
        gl->renderer->render(f);
        return std::pair{gl->renderer->screenshot(), gl->renderer->stats().drawCalls};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [once, onceCalls] = drawWith(c, false);
        const auto [halves, halvesCalls] = drawWith(c, true);
        EXPECT_EQ(largestDifference(once, halves), 0);
        EXPECT_EQ(onceCalls, halvesCalls - (c.cleared ? 1 : 0));
    }
    gl->renderer->destroyTexture(over);
}

// Without blur or multisampling a 3D frame goes straight into the window, with the window's depth.
// Its screenshot, drawn again through the targets, must be the picture the window got (up to
// blending's rounding) and count nothing twice. A blurred frame in between goes through the
// targets, and the straight frames after it still show the scene.
TEST(StraightFrameTest, WindowGetsTheSceneAndItsScreenshotMatches) {
    OffscreenGl gl;
    ASSERT_TRUE(gl.open(kW, kH, false, 0)) << "offscreen GL is needed for these tests";
    takeLogLines();
    {
        SmallScene scene(*gl.renderer);
        const glm::vec2 size(gl.window.drawableSize());
        const Frame f = scene.frame(size);
        gl.renderer->render(f);
        const Image first = windowPixels();
        const RenderStats counted = gl.renderer->stats();
        const Image shot = gl.renderer->screenshot();
        ASSERT_EQ(glm::ivec2(shot.width(), shot.height()), glm::ivec2(kW, kH));
        EXPECT_LE(largestDifference(first, shot), 1);
        EXPECT_EQ(gl.renderer->stats().drawCalls, counted.drawCalls);
        EXPECT_EQ(gl.renderer->stats().frames, counted.frames);
        // The box is lit in the window, not left at the sky or the clear.
        const glm::vec2 box = scene.camera().worldToScreen(SmallScene::kBoxCenter, size);
        const glm::vec2 sky(kW * 0.5f, 5.f);
        EXPECT_GT(glm::length(sample(first, box) - sample(first, sky)), 0.2f);

        Frame blurred = scene.frame(size);
        blurred.views[0].camera.blur = true;
        gl.renderer->render(blurred);
        EXPECT_EQ(gl.renderer->stats().blurredViews, 1);
        EXPECT_EQ(largestDifference(windowPixels(), gl.renderer->screenshot()), 0);

        for (int i = 0; i < 130; ++i) gl.renderer->render(scene.frame(size));  // the blur's targets let go
        EXPECT_LE(largestDifference(windowPixels(), first), 1);
        EXPECT_LE(largestDifference(gl.renderer->screenshot(), shot), 0);
    }
    for (const std::string& line : takeLogLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    gl.close();
}

}  // namespace
}  // namespace sp::test
