// Frame cost of a busy scene at 1280x720, offscreen: 200 meshes, 8 point lights, 500 particles and
// a full UI canvas. glFinish ends every frame so the GPU (llvmpipe here) work is counted too.
#include "platform/engine/Log.h"
#include "platform/render/Render.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace sp;

struct BenchScene {
    // Must outlive the scene, whose destructor hands its meshes and texture back to it.
    Renderer& r;
    std::vector<MeshHandle> meshes;
    // The draw list stores pointers to these elements, so the vector must not grow or shrink once
    // frames are being built.
    std::vector<Material> materials;
    std::vector<ParticleEmitter> emitters;
    DrawList draws;
    Canvas2D canvas;
    TextureHandle icon;
    float time = 0.f;

    explicit BenchScene(Renderer& renderer) : r(renderer) {
        MeshBuilder robot;
        robot.box({0.8f, 1.f, 0.5f}, {0, 0.9f, 0}, rgb(0x8a9bb0));
        robot.box({0.5f, 0.4f, 0.45f}, {0, 1.65f, 0}, rgb(0xa9b8c9));
        robot.cylinder(0.12f, 0.4f, {-0.25f, 0.2f, 0}, rgb(0x3d4550));
        robot.cylinder(0.12f, 0.4f, {0.25f, 0.2f, 0}, rgb(0x3d4550));
        robot.sphere(0.1f, {0, 2.f, 0}, rgb(0xff4040));
        meshes = {r.createMesh(mesh::plane({120, 120}, 12)),
                  r.createMesh(mesh::box()),
                  r.createMesh(mesh::cylinder(0.5f, 0.5f, 1.f, 16)),
                  r.createMesh(mesh::sphere(0.5f, 16, 10)),
                  r.createMesh(robot.take()),
                  r.createMesh(mesh::capsule(0.4f, 1.8f, 12, 4))};
        const uint32_t colours[] = {0x6f8f5a, 0xd08a3a, 0x8a9bb0, 0xc04040, 0x4070c0, 0xe0c060, 0x50a0a0, 0x906090};
        for (uint32_t c : colours) {
            Material m;
            m.color = rgb(c);
            materials.push_back(m);
        }
        Material glass;
        glass.color = rgb(0x60c0ff, 0.4f);
        glass.transparent = true;
        materials.push_back(glass);

        ParticleSettings ps;
        ps.rate = 100.f;
        ps.lifetime = {1.f, 1.f};
        ps.speed = {1.f, 3.f};
        ps.gravity = {0, -4.f, 0};
        ps.startColor = rgb(0xffc040);
        ps.endColor = rgb(0xff4010, 0.f);
        ps.maxParticles = 100;
        for (int i = 0; i < 5; ++i) emitters.emplace_back(ps, 11 + i);
        for (ParticleEmitter& e : emitters)
            for (int i = 0; i < 90; ++i) e.update(1.f / 60.f, {0, 0, 0}, glm::quat(1, 0, 0, 0));

        Image img(64, 64);
        img.fillCircle({32, 32}, 28, rgb(0xffd23f));
        img.strokeCircle({32, 32}, 22, 3, rgb(0xb8860b));
        icon = r.createTexture(img);
    }

    ~BenchScene() {
        for (MeshHandle m : meshes) r.destroyMesh(m);
        r.destroyTexture(icon);
    }

    Frame frame(glm::vec2 size) {
        time += 1.f / 60.f;
        draws.clear();
        draws.meshes.push_back({meshes[0], &materials[0], glm::mat4(1.f)});
        // 199 objects on a grid in front of the camera, a few of them see-through.
        for (int i = 0; i < 199; ++i) {
            const float x = static_cast<float>(i % 20) * 3.f - 28.5f, z = static_cast<float>(i / 20) * 4.f + 4.f;
            const glm::quat spin = glm::angleAxis(time + i * 0.3f, glm::vec3(0, 1, 0));
            const size_t mesh = 1 + i % 5;
            const Material* mat = &materials[i % 13 == 0 ? 8 : 1 + i % 7];
            draws.meshes.push_back({meshes[mesh], mat, trsMatrix({x, mesh == 4 ? 0.f : 0.6f, z}, spin)});
        }
        for (int i = 0; i < 8; ++i) {
            const float a = time * 0.5f + i * 0.785f;
            draws.lights.push_back({{std::cos(a) * 15.f, 1.5f, 20.f + std::sin(a) * 12.f},
                                    glm::vec3(rgb(i % 2 ? 0xff6030 : 0x40a0ff)),
                                    2.f,
                                    8.f});
        }
        BillboardBatch sparks;
        sparks.additive = true;
        for (size_t i = 0; i < emitters.size(); ++i) {
            emitters[i].update(1.f / 60.f, {-12.f + 6.f * i, 0.5f, 12.f}, glm::quat(1, 0, 0, 0));
            emitters[i].appendBillboards(sparks.billboards);
        }
        draws.billboards.push_back(std::move(sparks));
        for (int i = 0; i < 6; ++i)
            draws.labels.push_back({"ROBOT " + std::to_string(i), {-15.f + 6.f * i, 2.6f, 8.f}, 0.35f, rgb(0xfff2c0)});

        canvas.begin(size);
        // HUD: a top bar, a grid of inventory slots with icons and counts, a minimap, health rings.
        canvas.rect({0, 0, size.x, 56}, rgb(0x101820, 0.8f));
        canvas.text(Font::bold(), 26.f, "SCORE 12,400", {20, 0, 300, 56}, kWhite, HAlign::Left, VAlign::Middle);
        canvas.text(Font::regular(), 20.f, "WAVE 7 / 10", {0, 0, size.x, 56}, rgb(0xcfd8e3), HAlign::Center,
                    VAlign::Middle);
        for (int i = 0; i < 60; ++i) {
            const Rect slot{20.f + (i % 12) * 62.f, size.y - 260.f + (i / 12) * 50.f, 56.f, 44.f};
            canvas.rect(slot, rgb(0x1c2a44, 0.85f));
            canvas.image({slot.x + 4, slot.y + 4, 36, 36}, icon);
            CanvasQuad cool;
            cool.rect = {slot.x + 40, slot.y + 4, 12, 12};
            cool.color = rgb(0x3ddc84);
            cool.fill = FillMode::Radial360;
            cool.fillAmount = 0.3f + 0.01f * i;
            canvas.quad(cool);
            canvas.text(Font::regular(), 12.f, std::to_string(i * 3), {slot.x, slot.y + 28, 54, 16}, kWhite,
                        HAlign::Right, VAlign::Middle);
        }
        canvas.rect({size.x - 220, 70, 200, 200}, rgb(0x000000, 0.5f));
        for (int i = 0; i < 40; ++i)
            canvas.rect({size.x - 210 + (i % 8) * 24.f, 80 + (i / 8) * 36.f, 14, 14}, rgb(0xff4040));
        CanvasQuad bar;
        bar.rect = {size.x * 0.5f - 200, size.y - 40, 400, 16};
        bar.color = rgb(0xe04040);
        bar.fill = FillMode::Horizontal;
        bar.fillAmount = 0.66f;
        canvas.quad(bar);

        Frame f;
        RenderView v;
        v.camera.position = {0, 6, -8};
        v.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.35f, 1)), glm::vec3(0, 1, 0));
        v.environment.fog.mode = FogMode::Linear;
        v.environment.fog.start = 20.f;
        v.environment.fog.end = 70.f;
        v.draws = &draws;
        f.views.push_back(v);
        f.canvas = &canvas;
        return f;
    }
};

// One window for the whole run; renderers come and go per variant.
Window& benchWindow() {
    static Window window;
    static bool opened = false;
    if (!opened) {
        // Set before create, so a failed attempt is not repeated for the next variant; the caller
        // checks isOpen() instead.
        opened = true;
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.offscreen = true;
        // With vsync on, the frame time would measure the wait for the display.
        o.vsync = false;
        window.create(o);
    }
    return window;
}

void BM_FrameBusyScene(benchmark::State& state) {
    setLogEcho(false);
    Window& window = benchWindow();
    RendererOptions ro;
    ro.msaaSamples = static_cast<int>(state.range(0));
    auto renderer = window.isOpen() ? GlRenderer::create(window, ro) : nullptr;
    if (!renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Declared after the renderer so that it is destroyed first, while its handles can still be
    // released.
    BenchScene scene(*renderer);
    const glm::vec2 size(window.drawableSize());
    for (int i = 0; i < 3; ++i) renderer->render(scene.frame(size));  // warm up: shaders, font pages
    // Drains the warm-up work, which would otherwise be charged to the first timed frame.
    glFinish();
    for (auto _ : state) {
        renderer->render(scene.frame(size));
        glFinish();
    }
    // Read after the loop, so these counts describe the last frame only.
    const RenderStats& s = renderer->stats();
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["lights"] = s.pointLights;
    state.counters["particles"] = s.billboards;
    state.counters["uiQuads"] = s.canvasQuads;
    // Shows the sample count the renderer reports, which may differ from the one requested.
    state.SetLabel(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                   (ro.msaaSamples > 1 ? " msaa " + std::to_string(renderer->msaaSamples()) : " no msaa"));
}
// Real time, because CPU time covers only the benchmark's thread and would miss drawing done on
// the GPU or in llvmpipe's worker threads.
BENCHMARK(BM_FrameBusyScene)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The CPU side of a frame alone: particles, draw list and canvas building, no GL.
void BM_FrameCpuOnly(benchmark::State& state) {
    NullRenderer renderer;
    BenchScene scene(renderer);
    for (auto _ : state) {
        // No window exists here, so the size is fixed to match the one the GL variant asks for.
        renderer.render(scene.frame({1280, 720}));
        benchmark::DoNotOptimize(scene.canvas.vertices().data());
    }
    state.counters["uiQuads"] = renderer.stats().canvasQuads;
}
BENCHMARK(BM_FrameCpuOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
