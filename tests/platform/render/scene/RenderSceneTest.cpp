// Scene components drawn through the RenderSystem, offscreen: what the scene holds is what shows.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "platform/render/scene/RenderSystem.h"
#include "support/EngineFixture.h"

namespace sp::test {
namespace {

constexpr int kW = 320, kH = 180;

// The window is declared before the engine so the renderer (in the engine) goes first.
struct WindowFirst {
    Window window;
};

class RenderSceneTest : public ::testing::Test, protected WindowFirst {
protected:
    RenderSceneTest() {
        StaticReset::resetAll();
        engine.prefs().openInMemory();
        engine.clampFrames = false;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60.0);
    }
    void SetUp() override {
        ASSERT_TRUE(window.create(options())) << "offscreen GL is needed";
        auto renderer = GlRenderer::create(window);
        ASSERT_TRUE(renderer);
        rs = &engine.addSystem<RenderSystem>(engine, std::move(renderer), &window);
        engine.app().screenWidth = kW;
        engine.app().screenHeight = kH;
    }
    static WindowOptions options() {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.offscreen = true;
        o.vsync = false;
        return o;
    }
    SceneObject& camera() {
        auto& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<SceneCamera>();
        return cam;
    }
    glm::vec3 pixel(const Image& img, int x, int y) {
        const uint8_t* p = img.pixels().data() + (static_cast<size_t>(y) * img.width() + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    Engine engine;
    RenderSystem* rs = nullptr;
};

TEST_F(RenderSceneTest, AMeshInFrontOfTheMainCameraIsDrawnLitAndGoesWhenRemoved) {
    auto& cam = camera();
    EXPECT_EQ(SceneCamera::main(engine), cam.getComponent<SceneCamera>());
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<SceneLight>().type = LightType::Directional;
    auto& box = engine.createObject("Box");
    box.transform().setPosition({0, 0, 5});
    Material red;
    red.color = {0.9f, 0.1f, 0.1f, 1.f};
    box.addComponent<MeshRenderer>(std::make_shared<MeshData>(mesh::box(vec3(2.f))), red);
    step();
    Image img = rs->renderer().screenshot();
    ASSERT_EQ(img.width(), kW);
    const glm::vec3 centre = pixel(img, kW / 2, kH / 2);
    EXPECT_GT(centre.x, 0.3f);
    EXPECT_LT(centre.y, 0.2f) << "the red box covers the centre";
    const glm::vec3 corner = pixel(img, 2, 2);
    EXPECT_GT(corner.z, corner.x) << "sky above";
    EXPECT_EQ(rs->drawList().meshes.size(), 1u);

    const vec3 onScreen = cam.getComponent<SceneCamera>()->worldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(onScreen.x, kW / 2.f, 1.f);
    EXPECT_NEAR(onScreen.y, kH / 2.f, 1.f);

    box.setActive(false);
    step();
    img = rs->renderer().screenshot();
    EXPECT_GT(pixel(img, kW / 2, kH / 2).z, 0.5f) << "an inactive object is not drawn";
    EXPECT_TRUE(rs->drawList().meshes.empty());
}

TEST_F(RenderSceneTest, ADrawOnlyPictureGivesUpItsPixelsOnceUploadedAndStillDraws) {
    camera();
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<SceneLight>().type = LightType::Directional;
    auto green = std::make_shared<Image>(8, 8, vec4(0.1f, 0.9f, 0.1f, 1.f));
    green->setDrawOnly();
    auto kept = std::make_shared<Image>(8, 8, vec4(0.1f, 0.9f, 0.1f, 1.f));
    auto& box = engine.createObject("Box");
    box.transform().setPosition({0, 0, 5});
    box.addComponent<MeshRenderer>(std::make_shared<MeshData>(mesh::box(vec3(2.f))), Material{}).texture = green;
    step();
    EXPECT_FALSE(green->hasPixels());
    EXPECT_EQ(green->width(), 8) << "the size stays for layout";
    EXPECT_EQ(green->at(1, 1), Rgba8{}) << "nothing is read past the end";
    const TextureHandle first = rs->texture(green);
    EXPECT_TRUE(first);
    step();
    EXPECT_EQ(rs->texture(green), first) << "the upload is kept, never redone from nothing";
    const glm::vec3 centre = pixel(rs->renderer().screenshot(), kW / 2, kH / 2);
    EXPECT_GT(centre.y, 0.3f);
    EXPECT_LT(centre.x, 0.2f) << "the green texture is on the box";

    EXPECT_TRUE(rs->texture(kept));
    EXPECT_TRUE(kept->hasPixels()) << "pictures not marked draw-only keep theirs";
    kept.reset();
    auto gone = std::make_shared<Image>(4, 4, vec4(1.f));
    gone->setDrawOnly();
    gone->releasePixels();
    takeLogLines();
    EXPECT_FALSE(rs->texture(gone)) << "released pixels are never uploaded";
    EXPECT_EQ(takeLogLines().size(), 1u);

    // A picture put away until drawn is made again once, for its upload.
    auto later = std::make_shared<Image>(8, 8, vec4(0.1f, 0.1f, 0.9f, 1.f));
    later->setDrawOnly();
    const std::vector<uint8_t> blue = later->pixels();
    int remade = 0;
    later->deferPixels([&] {
        ++remade;
        return blue;
    });
    EXPECT_FALSE(later->hasPixels());
    EXPECT_EQ(later->width(), 8);
    box.getComponent<MeshRenderer>()->texture = later;
    step();
    EXPECT_EQ(remade, 1);
    EXPECT_TRUE(rs->texture(later));
    EXPECT_EQ(remade, 1) << "uploaded once";
    const glm::vec3 now = pixel(rs->renderer().screenshot(), kW / 2, kH / 2);
    EXPECT_GT(now.z, 0.3f);
    EXPECT_LT(now.y, 0.2f) << "the blue texture is on the box";
}

TEST_F(RenderSceneTest, ADrawOnlyMeshGivesUpItsVerticesOnceUploadedAndStillDraws) {
    camera();
    auto shape = [] {
        MeshData m = mesh::box(vec3(2.f));
        for (glm::vec4& c : m.colors) c = vec4(0.9f, 0.1f, 0.1f, 1.f);
        return m;
    };
    auto drawn = std::make_shared<MeshData>(shape());
    drawn->drawOnly = true;
    auto kept = std::make_shared<MeshData>(shape());
    const Bounds before = drawn->bounds();
    auto& box = engine.createObject("Box");
    box.transform().setPosition({0, 0, 5});
    auto& r = box.addComponent<MeshRenderer>(drawn, Material{});
    auto& other = engine.createObject("Other");
    other.transform().setPosition({0, 0, -5});  // behind the camera
    other.addComponent<MeshRenderer>(kept, Material{});
    step();
    EXPECT_TRUE(drawn->positions.empty() && drawn->indices.empty());
    EXPECT_EQ(drawn->bounds().min, before.min) << "the bounds stay";
    EXPECT_EQ(drawn->bounds().max, before.max);
    EXPECT_FALSE(kept->empty()) << "meshes not marked draw-only keep theirs";
    const MeshHandle first = rs->mesh(r.mesh);
    step(2);
    EXPECT_EQ(rs->mesh(r.mesh), first) << "the upload is kept, never redone from nothing";
    const glm::vec3 centre = pixel(rs->renderer().screenshot(), kW / 2, kH / 2);
    EXPECT_GT(centre.x, 0.3f);
    EXPECT_LT(centre.y, 0.2f) << "the red box is still drawn";
}

TEST_F(RenderSceneTest, LabelsParticlesAndLightsReachTheFrame) {
    camera();
    auto& lamp = engine.createObject("Lamp");
    lamp.addComponent<SceneLight>().range = 8.f;
    auto& label = engine.createObject("Label");
    label.transform().setPosition({0, 1, 6});
    label.addComponent<TextLabel3D>().text = "100";
    ParticleSettings ps;
    ps.rate = 200.f;
    auto& smoke = engine.createObject("Smoke");
    smoke.transform().setPosition({0, 0, 6});
    auto& particles = smoke.addComponent<ParticleSystem>(ps);
    step(10);
    EXPECT_EQ(rs->drawList().labels.size(), 1u);
    EXPECT_EQ(rs->drawList().lights.size(), 1u);
    ASSERT_EQ(rs->drawList().billboards.size(), 1u);
    EXPECT_GT(rs->drawList().billboards[0].billboards.size(), 5u);
    particles.setEmitting(false);
    EXPECT_FALSE(particles.isEmitting());
    std::string why;
    EXPECT_TRUE(rs->screenshot((testOutputDir() / "scene.png").string(), why)) << why;
}

}  // namespace
}  // namespace sp::test
