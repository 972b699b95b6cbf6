// Bad handles, bad data and bad shaders: logged once, never a crash. The same checks run against
// both renderers, since the scene layer must not care which one it has.
#include "GlTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/render/GlProgram_internal.h"
#include "platform/render/NullRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace sp {
namespace {

// Drives renderers and windows through stale handles, malformed meshes and images, broken shaders,
// a resize and a closed window, then checks return values, stats and log lines. checkBadHandles
// and checkBadData take a Renderer reference, so the null renderer and the GL renderer face
// identical assertions. The log is shared by the whole process: a test calls takeLogLines once to
// drop older lines, acts, then calls it again and counts matches with countContaining. The GL
// tests also share one window and renderer, so a test that changes either has to put it back.
int countContaining(const std::vector<std::string>& lines, const std::string& needle) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// Exercises a renderer with handles that were destroyed or never existed.
void checkBadHandles(Renderer& r) {
    takeLogLines();
    const MeshHandle cube = r.createMesh(mesh::box());
    const TextureHandle tex = r.createTexture(Image(4, 4, kWhite));
    ASSERT_TRUE(cube);
    ASSERT_TRUE(tex);
    EXPECT_EQ(r.stats().meshesAlive, 1);
    r.destroyMesh(cube);
    r.destroyTexture(tex);
    EXPECT_EQ(r.stats().meshesAlive, 0);
    EXPECT_EQ(r.stats().texturesAlive, 0);
    EXPECT_TRUE(takeLogLines().empty());

    Material withDeadTexture;
    withDeadTexture.texture = tex;
    DrawList draws;
    draws.meshes.push_back({cube, nullptr, trsMatrix({0, 0, 5})});               // destroyed
    draws.meshes.push_back({MeshHandle{12345}, nullptr, trsMatrix({0, 0, 5})});  // never existed
    draws.meshes.push_back({cube, nullptr, trsMatrix({1, 0, 5})});               // same bad handle again
    const MeshHandle live = r.createMesh(mesh::box());
    draws.meshes.push_back({live, &withDeadTexture, trsMatrix({0, 0, 5})});
    BillboardBatch batch;
    batch.texture = TextureHandle{999};
    batch.billboards.push_back({{0, 0, 5}});
    draws.billboards.push_back(batch);
    Canvas2D canvas;
    canvas.begin({100, 100});
    canvas.image({0, 0, 10, 10}, tex);
    RenderView view;
    view.draws = &draws;
    Frame f;
    f.views = {view};
    f.canvas = &canvas;
    for (int i = 0; i < 3; ++i) r.render(f);
    r.destroyMesh(cube);  // twice
    r.destroyTexture(TextureHandle{});
    EXPECT_FALSE(r.updateMesh(MeshHandle{777}, mesh::box()));
    EXPECT_FALSE(r.updateTexture(tex, Image(2, 2)));

    const auto lines = takeLogLines();
    // One line per bad handle however often it appears: dead mesh, unknown mesh, dead texture,
    // unknown billboard texture, empty texture handle, mesh 777.
    EXPECT_EQ(countContaining(lines, "mesh handle " + std::to_string(cube.id) + ","), 1);
    EXPECT_EQ(countContaining(lines, "mesh handle 12345"), 1);
    EXPECT_EQ(countContaining(lines, "texture handle " + std::to_string(tex.id) + ","), 1);
    EXPECT_EQ(countContaining(lines, "texture handle 999"), 1);
    EXPECT_EQ(countContaining(lines, "mesh handle 777"), 1);
    EXPECT_EQ(r.stats().meshDraws, 4);
    EXPECT_EQ(r.stats().meshesDrawn, 1);
    r.destroyMesh(live);
}

// Bad input is refused at creation: the returned handle is empty and the reason goes to the log.
void checkBadData(Renderer& r) {
    takeLogLines();
    MeshData broken = mesh::box();
    // Three indices are added so the total stays a multiple of three. The one thing wrong with the
    // mesh is then the index 100000, far beyond the vertices of a box.
    broken.indices.push_back(100000);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(r.createMesh(broken));
    EXPECT_FALSE(r.createMesh(MeshData{}));
    EXPECT_FALSE(r.createTexture(Image{}));
    const auto lines = takeLogLines();
    // Both the broken box and the empty mesh are rejected, but just the first has an index out of
    // range.
    EXPECT_EQ(countContaining(lines, "mesh rejected"), 2);
    EXPECT_EQ(countContaining(lines, "out of range"), 1);
    EXPECT_EQ(countContaining(lines, "texture rejected"), 1);
}

TEST(NullRendererTest, BadHandlesAreSkippedWithOneWarningEach) {
    NullRenderer r;
    checkBadHandles(r);
}

TEST(NullRendererTest, BadDataIsRejected) {
    NullRenderer r;
    checkBadData(r);
}

TEST(NullRendererTest, CountsWhatWouldBeDrawn) {
    NullRenderer r;
    EXPECT_TRUE(r.headless());
    const MeshHandle cube = r.createMesh(mesh::box());
    DrawList draws;
    draws.meshes.push_back({cube, nullptr, trsMatrix({0, 0, 5})});
    draws.meshes.push_back({cube, nullptr, trsMatrix({0, 0, -5})});      // behind the camera
    draws.meshes.push_back({cube, nullptr, trsMatrix({0, 0, 5}), 0x4});  // layer not in the mask
    draws.labels.push_back({"hello", {0, 0, 5}});
    draws.billboards.push_back({{Billboard{}, Billboard{}}});
    RenderView v;
    v.camera.cullingMask = 0x3;
    v.camera.blur = true;
    v.draws = &draws;
    Canvas2D canvas;
    canvas.begin({100, 100});
    canvas.rect({0, 0, 10, 10}, kWhite);
    Frame f;
    f.views = {v, v};
    f.canvas = &canvas;
    r.render(f);
    const RenderStats& s = r.stats();
    EXPECT_EQ(s.frames, 1u);
    EXPECT_EQ(s.views, 2);
    EXPECT_EQ(s.meshDraws, 6);
    EXPECT_EQ(s.meshesDrawn, 2);
    EXPECT_EQ(s.triangles, 24);
    EXPECT_EQ(s.labels, 2);
    EXPECT_EQ(s.billboards, 4);
    EXPECT_EQ(s.canvasQuads, 1);
    EXPECT_EQ(s.blurredViews, 2);
    EXPECT_TRUE(r.screenshot().empty());
    takeLogLines();
    const test::TempDir dir;
    EXPECT_FALSE(r.saveScreenshot(dir.file("never.png")));
    EXPECT_EQ(countContaining(takeLogLines(), "headless"), 1);
}

// One window and renderer serve the whole suite. An ASSERT in SetUpTestSuite returns from that
// function alone, so SetUp checks the pointers again before a test uses them.
class GlRobustnessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = new test::OffscreenGl;
        ASSERT_TRUE(gl->open(160, 90));
    }
    static void TearDownTestSuite() {
        gl->close();
        delete gl;
    }
    void SetUp() override {
        ASSERT_TRUE(gl && gl->renderer);
        // GL calls go to whichever context is current, and other tests in this process open
        // windows of their own.
        gl->window.makeCurrent();
    }
    static test::OffscreenGl* gl;
};
test::OffscreenGl* GlRobustnessTest::gl = nullptr;

TEST_F(GlRobustnessTest, BadHandlesAreSkippedWithOneWarningEach) { checkBadHandles(*gl->renderer); }

TEST_F(GlRobustnessTest, BadDataIsRejected) { checkBadData(*gl->renderer); }

TEST_F(GlRobustnessTest, ShaderErrorsAreLoggedWithTheGlslLog) {
    takeLogLines();
    GlProgram broken;
    // The vertex shader is valid and the fragment shader names an undeclared identifier, so
    // exactly one line is expected, for the fragment stage.
    EXPECT_FALSE(broken.build("broken", "void main() { gl_Position = vec4(0.0); }",
                              "out vec4 c; void main() { c = vec4(undefinedThing, 1.0); }", gl->renderer->gles()));
    auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fragment shader 'broken'"), std::string::npos);
    EXPECT_NE(lines[0].find("undefinedThing"), std::string::npos) << "the driver's log is included: " << lines[0];
    EXPECT_EQ(broken.id(), 0u);

    // Both compile, but without a vertex main there is nothing to link.
    GlProgram unlinked;
    EXPECT_FALSE(unlinked.build("unlinked", "void notMain() { gl_Position = vec4(0.0); }",
                                "out vec4 c; void main() { c = vec4(1.0); }", gl->renderer->gles()));
    lines = takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("does not link"), std::string::npos) << lines[0];
}

// The view has no draw list, so the clear colour alone fills the picture. Checking two opposite
// corners shows that the clear reached the full drawable.
TEST_F(GlRobustnessTest, ScreenshotMatchesTheDrawable) {
    RenderView v;
    v.camera.clear = ClearMode::Color;
    v.camera.clearColor = rgb(0x336699);
    Frame f;
    f.views = {v};
    gl->renderer->render(f);
    const Image shot = gl->renderer->screenshot();
    ASSERT_EQ(glm::ivec2(shot.width(), shot.height()), gl->window.drawableSize());
    EXPECT_EQ(shot.at(0, 0), (Rgba8{0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(shot.at(shot.width() - 1, shot.height() - 1), (Rgba8{0x33, 0x66, 0x99, 255}));
}

TEST_F(GlRobustnessTest, FollowsDrawableResize) {
    RenderView v;
    v.camera.clear = ClearMode::Color;
    v.camera.clearColor = rgb(0x00ff00);
    Frame f;
    f.views = {v};
    gl->renderer->render(f);
    // Nothing tells the renderer about the new size; it has to notice by itself on the next
    // render.
    SDL_SetWindowSize(gl->window.sdlWindow(), 120, 60);
    const glm::ivec2 size = gl->window.drawableSize();
    ASSERT_EQ(size, glm::ivec2(120, 60));
    gl->renderer->render(f);
    const Image shot = gl->renderer->screenshot();
    EXPECT_EQ(glm::ivec2(shot.width(), shot.height()), size);
    EXPECT_EQ(shot.at(119, 59), (Rgba8{0, 255, 0, 255}));
    // The window is shared by the suite, so its opening size is restored.
    SDL_SetWindowSize(gl->window.sdlWindow(), 160, 90);
}

TEST(WindowTest, OffscreenWindowBasics) {
    Window w;
    WindowOptions o;
    o.width = 200;
    o.height = 100;
    o.offscreen = true;
    o.hidden = true;
    ASSERT_TRUE(w.create(o));
    EXPECT_TRUE(w.isOpen());
    EXPECT_NE(w.sdlWindow(), nullptr);
    EXPECT_EQ(w.size(), glm::ivec2(200, 100));
    EXPECT_EQ(w.drawableSize(), glm::ivec2(200, 100));
    EXPECT_TRUE(w.makeCurrent());
    // Two toggles must end windowed again, whatever the offscreen driver does in between.
    w.toggleFullscreen();
    w.toggleFullscreen();
    EXPECT_FALSE(w.fullscreen());
    w.swap();
    w.destroy();
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.makeCurrent());
    w.swap();  // harmless when closed
}

TEST(GlCreateTest, ClosedWindowGivesNoRenderer) {
    takeLogLines();
    Window closed;
    EXPECT_EQ(GlRenderer::create(closed), nullptr);
    EXPECT_EQ(countContaining(takeLogLines(), "needs an open window"), 1);
}

}  // namespace
}  // namespace sp
