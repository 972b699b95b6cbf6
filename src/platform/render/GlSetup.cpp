// Programs, shared buffers and built-in textures of the GL renderer, and their teardown.
#include "platform/render/GlRenderer_internal.h"

#include "platform/engine/Log.h"
#include "platform/render/GlShaders_internal.h"
#include "platform/render/MipChain.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A browser answers GL_RENDERER with its own name ("WebKit WebGL") and names the driver under it
// only through the debug extension, where it still offers it.
EM_JS(void, sp_webgl_renderer_name, (char* out, int size), {
    var gl = GLctx, s = "";
    if (gl) {
        var ext = gl.getExtension("WEBGL_debug_renderer_info");
        s = (ext && gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) || gl.getParameter(gl.RENDERER) || "";
    }
    stringToUTF8(String(s), out, size);
});
#endif

namespace sp {

namespace {

// The driver's name, as a software one is told apart by.
std::string rendererName() {
#ifdef __EMSCRIPTEN__
    char name[256] = {};
    sp_webgl_renderer_name(name, sizeof name);
    return name;
#else
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
#endif
}

GLuint rgbaTexture(const Image& image, bool mipmaps, bool immutable) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    uploadTexels(GL_RGBA8, GL_RGBA, image.width(), image.height(), 4, image.pixels().data(), mipmaps, immutable);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The default particle: a soft round dot, premultiplied white.
Image softDot() {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f)) / (n * 0.5f);
            const float t = glm::clamp(1.f - d, 0.f, 1.f);
            const auto a = static_cast<uint8_t>(t * t * (3.f - 2.f * t) * 255.f + 0.5f);
            img.set(x, y, {a, a, a, a});
        }
    return img;
}

// The canvas program's inputs from the bound vertex buffer of CanvasVertex.
void canvasVertexLayout() {
    const auto cstride = static_cast<GLsizei>(sizeof(CanvasVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, cstride, reinterpret_cast<void*>(offsetof(CanvasVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, cstride, reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, cstride,
                          reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
}

SpriteUniforms spriteUniforms(const GlProgram& p) {
    return {p.uniform("uViewProj"), p.uniform("uCameraPos"), p.uniform("uCamRight"),
            p.uniform("uCamUp"),    p.uniform("uTexture"),   p.uniform("uAdditive"),
            p.uniform("uFogMode"),  p.uniform("uFogColor"),  p.uniform("uFogParams")};
}

}  // namespace

void uploadTexels(GLenum internalFormat, GLenum format, int width, int height, int channels, const uint8_t* pixels,
                  bool mipmaps, bool immutable, const std::vector<MipLevel>* madeMips) {
    std::vector<MipLevel> made;
    if (mipmaps && !madeMips) made = buildMipChain(pixels, width, height, channels);
    const std::vector<MipLevel>& chain = mipmaps && madeMips ? *madeMips : made;
    if (immutable) {
        // Level by level, a driver keeps each level apart and copies them all into one texture at
        // its first draw: for a full-screen picture on a software renderer, milliseconds of a start.
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(chain.size() + 1), internalFormat, width, height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
        for (size_t i = 0; i < chain.size(); ++i)
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, 0, chain[i].width, chain[i].height, format,
                            GL_UNSIGNED_BYTE, chain[i].pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
        for (size_t i = 0; i < chain.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), static_cast<GLint>(internalFormat), chain[i].width,
                         chain[i].height, 0, format, GL_UNSIGNED_BYTE, chain[i].pixels.data());
    }
    if (mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.size()));
}

bool GlRenderer::Impl::init() {
    gles = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if ((!gles && version < 33) || (gles && version < 30)) {
        logError("render: OpenGL ", gles ? "ES 3.0" : "3.3", " is needed, the context has ", version / 10, ".",
                 version % 10);
        return false;
    }
    if (window->gles() != gles)
        logWarning("render: asked for ", window->gles() ? "GL ES" : "desktop GL", " but got the other");

    texStorage = gles || version >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    software = isSoftwareRenderer(rendererName());

    // Only the canvas program, which also presents each frame, is built now; the 3D ones wait for
    // the first 3D view and the post ones for the first blur, so a splash screen does not pay for
    // them (see ensure3d, warmUp and ensureBlurTargets).
    using namespace shaders;
    if (!canvas.build("canvas", kCanvasVertex, kCanvasFragment, gles)) return false;
    canvasSize = canvas.uniform("uCanvasSize");
    canvasTexture = canvas.uniform("uTexture");

    glGenVertexArrays(1, &emptyVao);

    // Billboards: one shared corner quad, per-instance centre/size, colour and rotation.
    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &cornerVbo);
    glGenBuffers(1, &instanceVbo);
    glBindVertexArray(billboardVao);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto istride = static_cast<GLsizei>(sizeof(GlBillboardInstance));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(offsetof(GlBillboardInstance, posSize)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, istride,
                          reinterpret_cast<void*>(offsetof(GlBillboardInstance, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(offsetof(GlBillboardInstance, rotation)));
    glVertexAttribDivisor(3, 1);

    // 3D text quads, built on the CPU each frame.
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const auto sstride = static_cast<GLsizei>(sizeof(GlSpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(GlSpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sstride, reinterpret_cast<void*>(offsetof(GlSpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sstride,
                          reinterpret_cast<void*>(offsetof(GlSpriteVertex, color)));

    glGenVertexArrays(1, &canvasVao);
    glGenBuffers(1, &canvasVbo);
    glGenBuffers(1, &canvasIbo);
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
    canvasVertexLayout();

    // The present: a canvas of size 1 covered by one triangle, white, the frame's texture flipped
    // upright (canvas y runs down, the texture's up).
    const CanvasVertex screen[3] = {{{0.f, 0.f}, {0.f, 1.f}, {255, 255, 255, 255}},
                                    {{2.f, 0.f}, {2.f, 1.f}, {255, 255, 255, 255}},
                                    {{0.f, 2.f}, {0.f, -1.f}, {255, 255, 255, 255}}};
    glGenVertexArrays(1, &presentVao);
    glGenBuffers(1, &presentVbo);
    glBindVertexArray(presentVao);
    glBindBuffer(GL_ARRAY_BUFFER, presentVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(screen), screen, GL_STATIC_DRAW);
    canvasVertexLayout();
    glBindVertexArray(0);

    whiteTexture = rgbaTexture(Image(1, 1, kWhite), false, texStorage);
    dotTexture = rgbaTexture(softDot(), true, texStorage);
    // Three texels square with its mip level, like a picture (no power of two, mipmapped): a
    // software driver builds a canvas draw's code per such trait, so plain quads, text and
    // pictures share one build instead of three.
    canvasWhite = rgbaTexture(Image(3, 3, kWhite), true, texStorage);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The world is left-handed (see Camera::viewMatrix): outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // 3D views may go straight into the window where its depth is as fine as the targets'.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    windowHasDepth = depthBits >= 24;

    applySamples();
    logInfo("render: ", software ? "software renderer" : "GPU", ", anti-aliasing ",
            antiAliasingName(options.settings.antiAliasing), " (", targets.samples, " samples), shadows ",
            options.settings.shadows ? "on" : "off");
    checkErrors("renderer setup");
    return true;
}

void GlRenderer::Impl::applySamples() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int wanted = options.msaaSamples >= 0 ? options.msaaSamples
                                                : samplesFor(options.settings.antiAliasing, software);
    targets.samples = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    if (targets.samples <= 1) targets.samples = 0;
}

bool GlRenderer::Impl::ensure3d() {
    if (programs3dTried) return programs3dOk;
    programs3dTried = true;
    using namespace shaders;
    // The lit variants follow as meshes need them: one linked for nothing would cost its memory.
    programs3dOk = sky.build("sky", kSkyVertex, kSkyFragment, gles) &&
                   billboard.build("billboard", kBillboardVertex, kSpriteFragment, gles) &&
                   sprite.build("sprite", kSpriteVertex, kSpriteFragment, gles) &&
                   shadowDepth.build("shadow", kShadowVertex, kShadowFragment, gles);
    if (!programs3dOk) {
        logError("render: 3D views are not drawn (a shader did not build; see above)");
        return false;
    }
    billboardU = spriteUniforms(billboard);
    spriteU = spriteUniforms(sprite);
    skyInvViewProj = sky.uniform("uInvViewProj");
    skyZenith = sky.uniform("uZenith");
    skyHorizon = sky.uniform("uHorizon");
    skyGround = sky.uniform("uGround");
    shadowDepthViewProj = shadowDepth.uniform("uViewProj");
    shadowDepthModel = shadowDepth.uniform("uModel");
    checkErrors("3D shader setup");
    return true;
}

GlRenderer::Impl::~Impl() {
    // Without the context current the objects cannot be freed; they go with the context anyway.
    if (!window || !window->isOpen() || SDL_GL_GetCurrentContext() != window->glContext()) {
        for (GlLitVariant& v : litVariants) v.program.abandon();
        for (GlProgram* p : {&sky, &billboard, &sprite, &canvas, &post, &postBlur, &burst, &shadowDepth}) p->abandon();
        return;
    }
    for (auto& [id, m] : meshes.items()) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (GlMesh* m : {&batchMesh, &shadowBatchMesh}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [id, t] : textures.items()) glDeleteTextures(1, &t.id);
    for (auto& [id, p] : fontPages) glDeleteTextures(1, &p.id);
    destroyTargets();
    destroyScaled();
    destroyShadow();
    const GLuint vaos[] = {emptyVao, billboardVao, spriteVao, canvasVao, presentVao};
    glDeleteVertexArrays(5, vaos);
    const GLuint buffers[] = {cornerVbo, instanceVbo, spriteVbo, canvasVbo, canvasIbo, presentVbo};
    glDeleteBuffers(6, buffers);
    const GLuint samplers[] = {nearestSampler, linearSampler};
    glDeleteSamplers(2, samplers);
    const GLuint texs[] = {whiteTexture, dotTexture, canvasWhite};
    glDeleteTextures(3, texs);
    // GlProgram members delete their programs after this.
}

}  // namespace sp
