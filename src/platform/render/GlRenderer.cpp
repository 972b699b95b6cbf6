#include "platform/render/GlRenderer_internal.h"

#include "platform/engine/Log.h"
#include "platform/render/GlShaders_internal.h"
#include "platform/render/MipChain.h"

#include <SDL2/SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace sp {

namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Not zeroed first: the bands' first writes fault the pages in, in parallel. Plain pointers: a
// byte store may alias anything, so through the vector each texel would load its data pointer again.
// Opaque and clear texels, most of a picture, skip the sums (they come out the same).
std::unique_ptr<uint8_t[]> premultiplied(const Image& image) {
    const uint8_t* in = image.pixels().data();
    std::unique_ptr<uint8_t[]> out(new uint8_t[image.pixels().size()]);
    uint8_t* to = out.get();
    const size_t rowBytes = static_cast<size_t>(image.width()) * 4;
    forRowBands(image.height(), rowBytes, [in, to, rowBytes](int y0, int y1) {
        for (size_t i = static_cast<size_t>(y0) * rowBytes, end = static_cast<size_t>(y1) * rowBytes; i < end; i += 4) {
            const unsigned a = in[i + 3];
            if (a == 255) {
                std::memcpy(to + i, in + i, 4);
            } else if (a == 0) {
                std::memset(to + i, 0, 4);
            } else {
                for (size_t c = 0; c < 3; ++c) to[i + c] = static_cast<uint8_t>((in[i + c] * a + 127) / 255);
                to[i + 3] = static_cast<uint8_t>(a);
            }
        }
    });
    return out;
}

// Texels made ahead by GlRenderer::prepareTexels, by picture. A picture is never changed once
// shared, and one that is gone cannot have its address taken by a new one while its entry's
// weak pointer says it is alive.
struct PreparedTexels {
    std::weak_ptr<const Image> image;
    std::unique_ptr<uint8_t[]> pixels;
    std::vector<MipLevel> mips;
};
std::mutex g_preparedMutex;
std::vector<PreparedTexels> g_prepared;

std::optional<PreparedTexels> takePrepared(const Image& image) {
    const std::lock_guard<std::mutex> lock(g_preparedMutex);
    std::optional<PreparedTexels> found;
    std::erase_if(g_prepared, [&](PreparedTexels& p) {
        const std::shared_ptr<const Image> alive = p.image.lock();
        if (!alive) return true;
        if (alive.get() != &image || found) return false;
        found = std::move(p);
        return true;
    });
    return found;
}

GLuint makeTexture(const Image& image, const TextureOptions& o, bool immutable) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    std::optional<PreparedTexels> ready = takePrepared(image);
    const std::unique_ptr<uint8_t[]> pixels = ready ? std::move(ready->pixels) : premultiplied(image);
    uploadTexels(GL_RGBA8, GL_RGBA, image.width(), image.height(), 4, pixels.get(), o.mipmaps, immutable,
                 ready ? &ready->mips : nullptr);
    const GLint mag = o.nearest ? GL_NEAREST : GL_LINEAR;
    const GLint min = o.mipmaps ? (o.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

std::vector<GlVertex> packVertices(const MeshData& d) {
    std::vector<GlVertex> v(d.positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0.f, 1.f, 0.f);
        const glm::vec4 c = i < d.colors.size() ? d.colors[i] : kWhite;
        const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0.f);
        v[i] = {{d.positions[i].x, d.positions[i].y, d.positions[i].z},
                {n.x, n.y, n.z},
                {toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)},
                {uv.x, uv.y}};
    }
    return v;
}

// Cells of about this many metres on the ground plan: a lamp's reach (about 11 m) then spans a few.
constexpr float kCellSize = 8.f;

// Sorts the triangles of a mesh wider than a couple of cells into cells by their centres; cells
// stay in the index buffer's order, so neighbours in a row can be drawn as one run.
std::vector<uint32_t> cellOrder(const MeshData& d, const Bounds& b, std::vector<GlMeshCell>& cells) {
    cells.clear();
    const glm::vec3 size = b.size();
    const int nx = std::clamp(static_cast<int>(std::ceil(size.x / kCellSize)), 1, 32);
    const int nz = std::clamp(static_cast<int>(std::ceil(size.z / kCellSize)), 1, 32);
    const size_t tris = d.indices.size() / 3;
    if (nx * nz < 4 || tris < 64) return d.indices;
    std::vector<int> cellOf(tris);
    std::vector<uint32_t> counts(static_cast<size_t>(nx * nz), 0);
    for (size_t t = 0; t < tris; ++t) {
        const glm::vec3 c =
            (d.positions[d.indices[3 * t]] + d.positions[d.indices[3 * t + 1]] + d.positions[d.indices[3 * t + 2]]) / 3.f;
        const int ix = std::clamp(static_cast<int>((c.x - b.min.x) / kCellSize), 0, nx - 1);
        const int iz = std::clamp(static_cast<int>((c.z - b.min.z) / kCellSize), 0, nz - 1);
        cellOf[t] = iz * nx + ix;
        ++counts[static_cast<size_t>(cellOf[t])];
    }
    std::vector<uint32_t> start(counts.size() + 1, 0);
    for (size_t i = 0; i < counts.size(); ++i) start[i + 1] = start[i] + counts[i];
    std::vector<uint32_t> out(d.indices.size());
    std::vector<Bounds> bounds(counts.size());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t t = 0; t < tris; ++t) {
        const auto cell = static_cast<size_t>(cellOf[t]);
        const uint32_t at = 3 * fill[cell]++;
        for (int k = 0; k < 3; ++k) {
            out[at + k] = d.indices[3 * t + k];
            bounds[cell].add(d.positions[d.indices[3 * t + k]]);
        }
    }
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i]) cells.push_back({3 * start[i], 3 * counts[i], bounds[i]});
    return out;
}

// Meshes up to this many vertices keep a copy for drawing in batches: a soldier's parts, a crate.
constexpr size_t kSmallVertices = 1024;

void setVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
}

void uploadMesh(GlMesh& m, const MeshData& d) {
    std::vector<GlVertex> verts = packVertices(d);
    m.bounds = d.bounds();
    std::vector<uint32_t> indices = cellOrder(d, m.bounds, m.cells);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GlVertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    setVertexLayout();
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    ++m.version;
    const bool small = m.cells.empty() && verts.size() <= kSmallVertices;
    m.small = small ? std::move(verts) : std::vector<GlVertex>{};
    m.smallIndices = small ? std::move(indices) : std::vector<uint32_t>{};
}

}  // namespace

void streamMesh(GlMesh& m, const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices) {
    const bool fresh = !m.vao;
    if (fresh) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    if (fresh) setVertexLayout();
    m.indexCount = static_cast<GLsizei>(indices.size());
}

std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, const RendererOptions& options) {
    if (!window.isOpen()) {
        logError("render: GlRenderer needs an open window with a GL context");
        return nullptr;
    }
    if (SDL_GL_GetCurrentContext() != window.glContext()) {
        logError("render: the window's GL context is not current");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    impl->options = options;
    if (!impl->init()) return nullptr;
    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
    renderer->settings_ = options.settings;
    return renderer;
}

void GlRenderer::prepareTexels(const std::shared_ptr<const Image>& image) {
    // Below this the work is a fraction of a millisecond, not worth the memory held meanwhile.
    constexpr size_t kWorthBytes = 1 << 20;
    if (!image || image->empty() || image->pixels().size() < kWorthBytes) return;
    PreparedTexels p{image, premultiplied(*image), {}};
    p.mips = buildMipChain(p.pixels.get(), image->width(), image->height(), 4);
    const std::lock_guard<std::mutex> lock(g_preparedMutex);
    std::erase_if(g_prepared, [](const PreparedTexels& q) { return q.image.expired(); });
    g_prepared.push_back(std::move(p));
}

bool GlRenderer::softwareRenderer() const { return impl_->software; }

void GlRenderer::setSettings(const RenderSettings& settings) {
    Impl& im = *impl_;
    RenderSettings s = settings;
    s.shadowMapSize = std::clamp(s.shadowMapSize, 256, 4096);
    s.renderScale = std::isfinite(s.renderScale) ? std::clamp(s.renderScale, 0.5f, 1.f) : 1.f;
    s.maxPointLights = std::clamp(s.maxPointLights, 0, Renderer::kMaxPointLights);
    const bool aaChanged = s.antiAliasing != settings_.antiAliasing;
    settings_ = s;
    im.options.settings = s;
    if (aaChanged && im.options.msaaSamples < 0) {
        const int before = im.targets.samples;
        im.applySamples();
        if (im.targets.samples != before) {
            // New targets at the next frame, with the new sample count.
            const int samples = im.targets.samples;
            im.destroyTargets();
            im.targets.samples = samples;
            im.failedTargetSize = glm::ivec2(0);
        }
    }
    if (!s.shadows || s.shadowMapSize != im.shadow.size) im.destroyShadow();
}

bool GlRenderer::warmUp() { return impl_->ensure3d(); }

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->stats = &stats_; }
GlRenderer::~GlRenderer() = default;

bool GlRenderer::gles() const { return impl_->gles; }
int GlRenderer::msaaSamples() const { return impl_->targets.samples; }

MeshHandle GlRenderer::createMesh(const MeshData& data) {
    const std::string problem = data.validate();
    if (!problem.empty()) {
        logError("render: mesh rejected: ", problem);
        return {};
    }
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    uploadMesh(m, data);
    ++stats_.meshesCreated;
    const MeshHandle h{impl_->meshes.add(m)};
    stats_.meshesAlive = static_cast<int>(impl_->meshes.size());
    return h;
}

bool GlRenderer::updateMesh(MeshHandle mesh, const MeshData& data) {
    GlMesh* m = impl_->meshes.find(mesh.id);
    if (!m) {
        impl_->warnings.warn("mesh", mesh.id, "updateMesh");
        return false;
    }
    const std::string problem = data.validate();
    if (!problem.empty()) {
        logError("render: mesh update rejected: ", problem);
        return false;
    }
    uploadMesh(*m, data);
    return true;
}

void GlRenderer::destroyMesh(MeshHandle mesh) {
    GlMesh* m = impl_->meshes.find(mesh.id);
    if (!m) {
        impl_->warnings.warn("mesh", mesh.id, "destroyMesh");
        return;
    }
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
    impl_->meshes.erase(mesh.id);
    stats_.meshesAlive = static_cast<int>(impl_->meshes.size());
}

TextureHandle GlRenderer::createTexture(const Image& image, const TextureOptions& options) {
    if (image.empty()) {
        logError("render: texture rejected: the image is empty");
        return {};
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.width() > maxSize || image.height() > maxSize) {
        logError("render: texture rejected: ", image.width(), "x", image.height(), " is over the GPU's limit of ",
                 maxSize);
        return {};
    }
    GlTexture t{makeTexture(image, options, impl_->texStorage), image.width(), image.height(), options};
    ++stats_.texturesCreated;
    const TextureHandle h{impl_->textures.add(t)};
    stats_.texturesAlive = static_cast<int>(impl_->textures.size());
    return h;
}

bool GlRenderer::updateTexture(TextureHandle texture, const Image& image) {
    GlTexture* t = impl_->textures.find(texture.id);
    if (!t) {
        impl_->warnings.warn("texture", texture.id, "updateTexture");
        return false;
    }
    if (image.empty()) {
        logError("render: texture update rejected: the image is empty");
        return false;
    }
    glDeleteTextures(1, &t->id);
    t->id = makeTexture(image, t->options, impl_->texStorage);
    t->width = image.width();
    t->height = image.height();
    return true;
}

void GlRenderer::destroyTexture(TextureHandle texture) {
    GlTexture* t = impl_->textures.find(texture.id);
    if (!t) {
        impl_->warnings.warn("texture", texture.id, "destroyTexture");
        return;
    }
    glDeleteTextures(1, &t->id);
    impl_->textures.erase(texture.id);
    stats_.texturesAlive = static_cast<int>(impl_->textures.size());
}

GLuint GlRenderer::Impl::texture(TextureHandle handle, const char* context) {
    if (!handle) return 0;
    GlTexture* t = textures.find(handle.id);
    if (!t) {
        warnings.warn("texture", handle.id, context);
        return 0;
    }
    return t->id;
}

void GlRenderer::Impl::checkErrors(const char* where) {
#ifdef __EMSCRIPTEN__
    // A browser answers glGetError only once the GPU process has run every call before it: asked
    // each frame, it stalls each frame, and the first frame by most of its time. GL errors stay
    // raised until asked for, so one look every couple of seconds still reports them all.
    if (frameNumber % 120 != 119) return;
    where = "the last frames";
#endif
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        // A driver in a bad state can raise the same error every frame: a few lines are enough.
        if (glErrorsLogged < 8) logError("render: GL error 0x", std::hex, e, std::dec, " during ", where);
        ++glErrorsLogged;
    }
}

void GlRenderer::render(const Frame& frame) {
    Impl& im = *impl_;
    RenderStats& s = stats_;
    ++s.frames;
    ++im.frameNumber;
    s.views = s.meshDraws = s.meshesDrawn = s.triangles = s.drawCalls = s.pointLights = 0;
    s.billboards = s.labels = s.canvasQuads = s.canvasBatches = s.blurredViews = s.shadowCasters = 0;
    im.shadow.ready = false;
    const glm::ivec2 size = im.window->drawableSize();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    // Nothing reads this frame back (no blur, no multisampling to resolve): it goes straight into
    // the window. On a software renderer that spares a full-screen colour target in memory and the
    // pass that copies it out; a frame of canvases alone (a splash, a menu) needs neither anyway.
    const bool blurs = std::any_of(frame.views.begin(), frame.views.end(),
                                   [](const RenderView& v) { return v.camera.blur; });
    if (frame.views.empty() || (im.windowHasDepth && im.targets.samples == 0 && !blurs)) {
        im.drawFrame(frame, size, true);
        // Assigned in place, the copy keeps its views' storage from one frame to the next.
        if (!im.straight) im.straight.emplace();
        im.straight->frame = frame;
        im.straight->size = size;
        im.releaseIdleTargets();
    } else {
        im.straight.reset();
        if (!im.ensureTargets(size)) return;
        im.framesSinceTargets = 0;
        im.drawFrame(frame, size, false);
        im.present(size);
    }
    im.haveFrame = true;
    s.programs = 0;
    for (const GlProgram* p :
         {&im.sky, &im.billboard, &im.sprite, &im.canvas, &im.post, &im.shadowDepth, &im.postBlur, &im.burst})
        s.programs += p->id() ? 1 : 0;
    for (const GlLitVariant& v : im.litVariants) s.programs += v.program.id() ? 1 : 0;
    if (im.frameNumber % 120 == 0) im.evictFontPages();
    s.badHandleWarnings = im.warnings.count();
    im.checkErrors("render");
}

void GlRenderer::Impl::drawFrame(const Frame& frame, glm::ivec2 size, bool toWindow) {
    const GLuint dest = toWindow ? 0 : targets.drawFbo();
    // A render scale below 1 draws the views into a smaller target that is then stretched over the
    // frame; the canvases still go on at full size. Blurs and multisampling work at full size.
    const float scale = options.settings.renderScale;
    const glm::ivec2 small = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    const bool scaling = scale < 1.f && small != size && !frame.views.empty() && targets.samples == 0 &&
                         std::none_of(frame.views.begin(), frame.views.end(),
                                      [](const RenderView& v) { return v.camera.blur; }) &&
                         ensureScaled(small);
    if (!scaling && scaled.fbo) destroyScaled();
    viewFbo = scaling ? scaled.fbo : dest;
    viewTarget = scaling ? small : size;
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    glViewport(0, 0, viewTarget.x, viewTarget.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // Canvases alone leave the depth untouched: a software driver then never brings it into memory.
    glClear(frame.views.empty() ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const RenderView* view : orderedViews(frame)) {
        drawView(*view);
        ++stats->views;
        if (view->camera.blur && !toWindow) {
            blur(glViewportRect(view->camera, size), view->camera.blurRadius, view->camera.blurPasses);
            ++stats->blurredViews;
        }
    }
    if (scaling) drawTexture(scaled.color, dest, size, true);
    if (!toWindow) {
        resolve({0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)});
        glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (frame.canvas) drawCanvas(*frame.canvas, size);
    if (frame.overlay) drawCanvas(*frame.overlay, size);
}

void GlRenderer::Impl::releaseIdleTargets() {
    // Targets a pause menu's blur or a screenshot made are let go once unused for a while: on a
    // software renderer they are our memory.
    if (!targets.sceneFbo || ++framesSinceTargets <= 120) return;
    destroyTargets();
#ifdef __GLIBC__
    // Freed, they would still sit in the heap's middle; the allocator hands such pages back only when asked.
    malloc_trim(0);
#endif
}

Image GlRenderer::screenshot() {
    Impl& im = *impl_;
    if (!im.haveFrame) {
        logWarning("render: screenshot before any frame was rendered");
        return {};
    }
    if (im.straight) {
        // The window's buffer is not kept after the swap, but the frame's canvases and draw lists
        // still hold it: drawn again into the scene target, they give the pixels the window showed.
        if (!im.ensureTargets(im.straight->size)) return {};
        const RenderStats counted = stats_;  // the frame was counted when it was drawn
        im.drawFrame(im.straight->frame, im.straight->size, false);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stats_ = counted;
    }
    if (im.targets.sceneFbo == 0) {
        logWarning("render: screenshot before any frame was rendered");
        return {};
    }
    const glm::ivec2 size = im.targets.size;
    Image shot(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.targets.sceneFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, shot.pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    im.checkErrors("screenshot");
    shot.flipVertical();
    // What reaches the screen is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < shot.pixels().size(); i += 4) shot.pixels()[i] = 255;
    return shot;
}

}  // namespace sp
