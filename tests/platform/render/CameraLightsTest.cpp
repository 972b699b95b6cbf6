#include "platform/render/Renderer.h"
#include "platform/render/Resources_internal.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace sp {
namespace {

// The aspect ratio is 2 and the centre is (400, 200); the expected pixels below follow from these.
const glm::vec2 kTarget(800.f, 400.f);

TEST(CameraTest, ProjectsInTheGameConvention) {
    Camera cam;  // at the origin, looking along +Z, +X to the right, +Y up
    const glm::vec3 ahead = cam.worldToScreen({0, 0, 10}, kTarget);
    EXPECT_NEAR(ahead.x, 400.f, 1e-3f);
    EXPECT_NEAR(ahead.y, 200.f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-4f);
    EXPECT_GT(cam.worldToScreen({1, 0, 10}, kTarget).x, 400.f);
    EXPECT_LT(cam.worldToScreen({0, 1, 10}, kTarget).y, 200.f);  // screen y grows downwards
    EXPECT_LT(cam.worldToScreen({0, 0, -10}, kTarget).z, 0.f);
    // Half the vertical field of view reaches the top edge.
    const float t = std::tan(glm::radians(cam.fovY * 0.5f));
    EXPECT_NEAR(cam.worldToScreen({0, 10 * t, 10}, kTarget).y, 0.f, 1e-2f);

    Camera turned;
    turned.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));  // yaw right: forward becomes +X
    EXPECT_NEAR(glm::distance(turned.forward(), glm::vec3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(turned.worldToScreen({10, 0, 0}, kTarget).x, 400.f, 1e-3f);
    EXPECT_GT(turned.worldToScreen({10, 0, -2}, kTarget).x, 400.f);  // -Z is to its right
}

TEST(CameraTest, ViewportsAndRaysAgree) {
    Camera cam;
    cam.position = {3, 1, -2};
    cam.rotation = glm::angleAxis(0.4f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.2f, glm::vec3(1, 0, 0));
    cam.viewport = {0.5f, 0.f, 0.5f, 0.5f};  // top-right quarter
    const glm::vec3 p(5, 2, 9);
    const glm::vec3 s = cam.worldToScreen(p, kTarget);
    EXPECT_TRUE(cam.pixelViewport(kTarget).contains(glm::vec2(s)));
    // Round trip: the pixel found for p must lead back towards p. For unit vectors a dot product
    // above 0.99999 means they differ by less than about 0.26 degrees.
    const glm::vec3 ray = cam.screenRay(glm::vec2(s), kTarget);
    EXPECT_GT(glm::dot(ray, glm::normalize(p - cam.position)), 0.99999f);
    // The viewport spans x 400 to 800 and y 0 to 200, so straight ahead is (600, 100) and not the
    // middle of the target.
    const glm::vec3 centre = cam.worldToScreen(cam.position + cam.forward() * 5.f, kTarget);
    EXPECT_NEAR(centre.x, 600.f, 1e-2f);
    EXPECT_NEAR(centre.y, 100.f, 1e-2f);
}

TEST(CameraTest, FrustumKeepsWhatTheCameraSees) {
    Camera cam;
    cam.farPlane = 100.f;
    const Frustum f(cam.projectionMatrix(2.f) * cam.viewMatrix());
    auto box = [](glm::vec3 c, float h) {
        Bounds b;
        b.add(c - glm::vec3(h));
        b.add(c + glm::vec3(h));
        return b;
    };
    EXPECT_TRUE(f.intersects(box({0, 0, 10}, 1)));
    EXPECT_FALSE(f.intersects(box({0, 0, -10}, 1)));   // behind
    EXPECT_FALSE(f.intersects(box({0, 0, 150}, 1)));   // beyond far
    EXPECT_FALSE(f.intersects(box({60, 0, 10}, 1)));   // off to the side
    EXPECT_TRUE(f.intersects(box({0, 0, -0.5f}, 1)));  // straddles the near plane
    // A sphere this time. Radius 3.5 around z = -3 reaches z = 0.5, past the near plane; radius
    // 2.5 stops at -0.5, still behind the camera.
    EXPECT_TRUE(f.intersects({0, 0, -3}, 3.5f));
    EXPECT_FALSE(f.intersects({0, 0, -3}, 2.5f));
}

TEST(PointLightPickTest, NearAndBrightWinUpToTheLimit) {
    Camera cam;
    std::vector<PointLight> lights = {
        {{0, 0, 40}, {1, 1, 1}, 5.f, 5.f},    // 0: ahead, far
        {{0, 0, 3}, {1, 1, 1}, 0.2f, 5.f},    // 1: reaches the camera, dim
        {{0, 0, 2}, {1, 1, 1}, 2.f, 5.f},     // 2: reaches the camera, bright
        {{0, 0, -30}, {1, 0, 0}, 10.f, 5.f},  // 3: behind the camera, cannot light what it sees
        {{0, 0, 12}, {1, 1, 1}, 1.f, 5.f},    // 4: ahead, nearer than 0
        {{0, 0, 12}, {1, 1, 1}, 0.f, 5.f},    // 5: switched off
    };
    auto pick = [&](int n) {
        std::vector<float> z;
        for (const PointLight& l : pickPointLights(lights, cam, 1.5f, n)) z.push_back(l.position.z + l.intensity);
        return z;
    };
    EXPECT_EQ(pick(16), (std::vector<float>{4.f, 3.2f, 13.f, 45.f}));
    EXPECT_EQ(pick(2), (std::vector<float>{4.f, 3.2f}));
    EXPECT_TRUE(pick(0).empty());

    std::vector<PointLight> many(40, PointLight{{0, 0, 5}, {1, 1, 1}, 1.f, 10.f});
    EXPECT_EQ(pickPointLights(many, cam, 1.5f, 100).size(), static_cast<size_t>(Renderer::kMaxPointLights));
}

TEST(ViewOrderTest, AscendingDepthKeepsTiesInOrder) {
    Frame f;
    for (int depth : {3, -1, 3, 0}) {
        RenderView v;
        v.camera.depth = depth;
        v.camera.fovY = static_cast<float>(f.views.size());  // tag
        f.views.push_back(v);
    }
    std::vector<float> tags;
    for (const RenderView* v : orderedViews(f)) tags.push_back(v->camera.fovY);
    // Depth -1 is view 1 and depth 0 is view 3; views 0 and 2 share depth 3 and keep the order
    // they were added in.
    EXPECT_EQ(tags, (std::vector<float>{1, 3, 0, 2}));
}

}  // namespace
}  // namespace sp
