// A small lit, fogged scene with UI, shared by the frame tests and the ES check.
#pragma once

#include "platform/render/Render.h"

#include <glm/gtc/quaternion.hpp>

namespace sp::test {

/// Rotation that looks along dir in the game's convention (+Z forward, +Y up, +X right).
inline glm::quat lookAlong(const glm::vec3& dir) { return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)); }

/// Mean colour (0..1) of the 3x3 pixels around p.
inline glm::vec3 sample(const Image& img, glm::vec2 p) {
    // p is cut to a whole pixel first: (10.7, 4.2) averages x 9 to 11 and y 3 to 5. Averaging
    // keeps one odd pixel from deciding a test.
    glm::vec3 sum(0.f);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += glm::vec3(img.at(int(p.x) + dx, int(p.y) + dy).toVec4());
    // The divisor is fixed at nine, so p should lie at least one pixel inside the image.
    return sum / 9.f;
}

// A plain sum of the channels, so white gives 3 and not 1. Tolerances compared with it are on that
// scale.
inline float brightness(const glm::vec3& c) { return c.x + c.y + c.z; }

struct SmallScene {
    static constexpr glm::vec3 kBoxCenter{0.f, 0.5f, 5.f};
    // The twins share a material so that fog can be compared on them. In a straight line from the
    // camera the near one is about 7.9 away, before the fog starts at 10. The far one is about
    // 54.6 away, which is (54.6 - 10) / 80, or roughly 56% of the way through the fog.
    static constexpr glm::vec3 kNearTwin{2.5f, 0.5f, 7.f};
    static constexpr glm::vec3 kFarTwin{30.f, 3.f, 45.f};
    static constexpr float kFarSize = 6.f;
    static constexpr Rect kPanel{20.f, 20.f, 180.f, 80.f};
    // The right edge is at 520 + 96 = 616, so a narrower canvas cuts the ring off.
    static constexpr Rect kRadial{520.f, 20.f, 96.f, 96.f};

    Renderer& r;
    MeshHandle ground, box, robot, ball;
    TextureHandle crosshair;
    Material groundMat, boxMat, twinMat, robotMat, glassMat;
    ParticleEmitter sparks;
    DrawList draws;
    Canvas2D canvas;
    RenderView view;
    // These switches are read on each frame() call, so a test can flip one between two frames and
    // compare otherwise equal pictures.
    bool withRedLight = true;
    bool withFog = true;
    bool withUi = true;

    explicit SmallScene(Renderer& renderer) : r(renderer) {
        ground = r.createMesh(mesh::plane({200.f, 200.f}, 8));
        box = r.createMesh(mesh::box());
        MeshBuilder b;  // a little robot: body, head, eye, antenna
        // Sizes come first, then centres. The legs span y 0 to 0.4 and the body 0.4 to 1.4, so the
        // origin is at the feet and the robot stands on the ground when placed at y 0.
        b.box({0.8f, 1.f, 0.5f}, {0, 0.9f, 0}, rgb(0x8a9bb0));
        b.box({0.5f, 0.4f, 0.45f}, {0, 1.65f, 0}, rgb(0xa9b8c9));
        // The head's front is at z -0.225 and the eye spans -0.265 to -0.215, so it stands out a
        // little while still overlapping the head.
        b.box({0.3f, 0.08f, 0.05f}, {0, 1.7f, -0.24f}, rgb(0x30e0ff));
        b.cylinder(0.03f, 0.3f, {0.12f, 2.f, 0}, rgb(0x555555));
        b.sphere(0.06f, {0.12f, 2.17f, 0}, rgb(0xff4040), 8, 4);
        b.cylinder(0.12f, 0.4f, {-0.25f, 0.2f, 0}, rgb(0x3d4550));
        b.cylinder(0.12f, 0.4f, {0.25f, 0.2f, 0}, rgb(0x3d4550));
        robot = r.createMesh(b.take());
        ball = r.createMesh(mesh::sphere(0.6f, 16, 10));

        Image cross(64, 64);
        cross.strokeCircle({32, 32}, 20, 3, rgb(0xffffff, 0.9f));
        // Each arm runs from 10 to 28 pixels off the centre, the right one from (42, 32) to (60,
        // 32), and so crosses the ring at radius 20.
        for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
            cross.line(glm::vec2(32) + d * 10.f, glm::vec2(32) + d * 28.f, 3, rgb(0xffffff));
        cross.fillCircle({32, 32}, 2.5f, rgb(0xff3030));
        crosshair = r.createTexture(cross);

        groundMat.color = rgb(0x6f8f5a);
        boxMat.color = rgb(0xd08a3a);
        twinMat.color = rgb(0xd8d8d8);
        // The robot's parts carry their own colours, so the material adds no tint.
        robotMat.color = kWhite;
        glassMat.color = rgb(0x60c0ff, 0.45f);
        glassMat.transparent = true;

        ParticleSettings ps;
        ps.rate = 60.f;
        ps.lifetime = {0.6f, 1.2f};
        ps.speed = {1.f, 2.5f};
        ps.coneAngle = 30.f;
        ps.gravity = {0, -3.f, 0};
        ps.startSize = 0.25f;
        ps.endSize = 0.05f;
        ps.startColor = rgb(0xffc040);
        ps.endColor = rgb(0xff4010, 0.f);
        sparks = ParticleEmitter(ps, 7);
        // Sixty steps of 1/60 make one second, so with lifetimes of 0.6 to 1.2 seconds the stream
        // is well under way. frame() does not advance the emitter, so repeated frames show the
        // same sparks.
        for (int i = 0; i < 60; ++i) sparks.update(1.f / 60.f, {-1.8f, 0.2f, 6.5f}, glm::quat(1, 0, 0, 0));
    }

    ~SmallScene() {
        for (MeshHandle m : {ground, box, robot, ball}) r.destroyMesh(m);
        r.destroyTexture(crosshair);
    }

    Camera camera() const {
        Camera cam;
        cam.position = {-3.f, 2.f, 1.5f};
        // Target minus position gives (3, -1.2, 3.5), which lookAlong normalizes.
        cam.rotation = lookAlong(glm::vec3(0.f, 0.8f, 5.f) - cam.position);
        cam.fovY = 60.f;
        return cam;
    }

    Environment environment() const {
        Environment env;
        env.sun.direction = {1.f, -0.7f, -0.4f};
        env.sun.intensity = 0.9f;
        env.sky.mode = SkyMode::Gradient;
        env.sky.zenith = {0.22f, 0.45f, 0.85f};
        env.sky.horizon = {0.78f, 0.86f, 0.93f};
        // Fog in the horizon colour lets distant ground fade into the sky without a visible edge.
        env.fog.color = env.sky.horizon;
        env.fog.mode = withFog ? FogMode::Linear : FogMode::None;
        env.fog.start = 10.f;
        env.fog.end = 90.f;
        return env;
    }

    /// Builds the frame; canvasSize is the drawable in pixels.
    Frame frame(glm::vec2 canvasSize) {
        draws.clear();
        draws.meshes.push_back({ground, &groundMat, glm::mat4(1.f)});
        draws.meshes.push_back({box, &boxMat, trsMatrix(kBoxCenter)});
        draws.meshes.push_back({box, &twinMat, trsMatrix(kNearTwin)});
        draws.meshes.push_back({box, &twinMat, trsMatrix(kFarTwin, glm::quat(1, 0, 0, 0), glm::vec3(kFarSize))});
        draws.meshes.push_back({robot, &robotMat,
                                trsMatrix({-1.2f, 0.f, 8.5f}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)))});
        draws.meshes.push_back({ball, &glassMat, trsMatrix({1.6f, 0.6f, 4.2f})});
        if (withRedLight) draws.lights.push_back({{0.2f, 0.6f, 3.7f}, {1.f, 0.1f, 0.05f}, 2.5f, 3.f});
        draws.lights.push_back({{-1.8f, 0.6f, 6.5f}, {1.f, 0.7f, 0.3f}, 1.f, 3.f});
        BillboardBatch batch;
        batch.additive = true;
        sparks.appendBillboards(batch.billboards);
        draws.billboards.push_back(std::move(batch));
        TextLabel label;
        label.text = "SUPPLY CRATE";
        label.position = kBoxCenter + glm::vec3(0.f, 1.1f, 0.f);
        label.size = 0.3f;
        label.color = rgb(0xfff2c0);
        draws.labels.push_back(label);

        Frame f;
        view.camera = camera();
        view.environment = environment();
        view.draws = &draws;
        f.views.push_back(view);
        if (withUi) {
            canvas.begin(canvasSize);
            canvas.rect(kPanel, rgb(0x1c2a44));
            canvas.text(Font::bold(), 22.f, "SCORE 1200", {kPanel.x + 12, kPanel.y + 8, kPanel.w - 24, 30}, rgb(0xffffff),
                        HAlign::Left, VAlign::Middle);
            CanvasQuad bar;
            bar.rect = {kPanel.x + 12, kPanel.y + 52, kPanel.w - 24, 14};
            bar.color = rgb(0x3ddc84);
            bar.fill = FillMode::Horizontal;
            bar.fillAmount = 0.7f;
            canvas.rect(bar.rect, rgb(0x0d1522));
            canvas.quad(bar);
            CanvasQuad ring;
            ring.rect = kRadial;
            ring.color = rgb(0xffd400);
            ring.fill = FillMode::Radial360;
            ring.fillAmount = 0.25f;
            canvas.quad(ring);
            canvas.image({canvasSize.x * 0.5f - 24, canvasSize.y * 0.5f - 24, 48, 48}, crosshair);
            f.canvas = &canvas;
        }
        return f;
    }
};

}  // namespace sp::test
