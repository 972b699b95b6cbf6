// Render targets and the per-view blur.
#include "platform/render/GlRenderer_internal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sp {

namespace {

// Makes an RGBA8 texture with storage but undefined contents, and leaves it bound to the active
// unit.
GLuint colorTexture(glm::ivec2 size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The GL default minifying filter expects mipmaps; with only level 0 present the texture would
    // be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint renderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return id;
}

// Tests whatever is bound to GL_FRAMEBUFFER, so the framebuffer must be bound and its attachments
// in place before the call. The text argument serves only the log line.
bool complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    logError("render: ", what, " framebuffer incomplete (0x", std::hex, status, std::dec, ")");
    return false;
}

}  // namespace

// GL ignores the name 0 when deleting, so this also works on a set that was only partly built. The
// sample count outlives the reset because it is a setting rather than a GL object: ensureTargets
// reads it for the next build, and a fallback to 0 carries over too.
void GlRenderer::Impl::destroyTargets() {
    GlTargets& t = targets;
    const GLuint fbos[] = {t.sceneFbo, t.msFbo, t.halfFbo[0], t.halfFbo[1]};
    glDeleteFramebuffers(4, fbos);
    const GLuint texs[] = {t.sceneColor, t.halfTex[0], t.halfTex[1]};
    glDeleteTextures(3, texs);
    const GLuint rbs[] = {t.sceneDepth, t.msColor, t.msDepth};
    glDeleteRenderbuffers(3, rbs);
    const int samples = t.samples;
    t = GlTargets{};
    t.samples = samples;
}

// Converts a camera's viewport from y down to GL's y up. Edges are rounded rather than sizes, so
// views that touch share an edge without a gap or overlap: in a target 101 high split at 50.5, the
// lower view spans 0 to 51 and the upper one 51 to 101.
Rect glViewportRect(const Camera& cam, glm::ivec2 target) {
    const Rect vp = cam.pixelViewport(glm::vec2(target));
    const float x0 = std::round(vp.x), x1 = std::round(vp.right());
    const float y0 = std::round(target.y - vp.bottom()), y1 = std::round(target.y - vp.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Keeps the scene targets at the requested size and rebuilds them when it changes. A rebuild
// leaves framebuffer 0 bound while the reuse path leaves the binding alone, so the caller has to
// bind its own target afterwards. False means there is no scene framebuffer to draw into.
bool GlRenderer::Impl::ensureTargets(glm::ivec2 size) {
    if (targets.size == size && targets.sceneFbo) return true;
    // Remembering the failed size stops a rebuild and another error line on every call; a
    // different size is tried afresh.
    if (failedTargetSize == size) return false;  // already logged
    destroyTargets();
    // A blur failure is tied to the old targets, so new ones give ensureBlurTargets another try.
    blurTargetsFailed = false;
    framesSinceTargets = 0;
    GlTargets& t = targets;
    t.size = size;
    glGenFramebuffers(1, &t.sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.sceneFbo);
    t.sceneColor = colorTexture(size);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.sceneColor, 0);
    t.sceneDepth = renderbuffer(GL_DEPTH24_STENCIL8, size, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.sceneDepth);
    bool ok = complete("scene");
    // The multisampled buffers are an extra: their failure does not touch ok, and the
    // single-sampled scene framebuffer above remains in use.
    if (ok && t.samples > 1) {
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        t.msColor = renderbuffer(GL_RGBA8, size, t.samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        t.msDepth = renderbuffer(GL_DEPTH24_STENCIL8, size, t.samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        if (!complete("multisampled scene")) {
            // Carry on without multisampling rather than with a black screen.
            logWarning("render: multisampling switched off");
            glDeleteFramebuffers(1, &t.msFbo);
            glDeleteRenderbuffers(1, &t.msColor);
            glDeleteRenderbuffers(1, &t.msDepth);
            t.msFbo = t.msColor = t.msDepth = 0;
            t.samples = 0;
        }
    }
    // Integer halving rounds down, so 1280 x 721 gives 640 x 360. The lower limit of 1 keeps a
    // target one pixel wide or high from getting a zero-sized texture.
    t.halfSize = glm::max(size / 2, glm::ivec2(1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Deletes the pieces already made and clears the recorded size and names, so a failed set
        // cannot be taken for a finished one.
        destroyTargets();
        failedTargetSize = size;
        return false;
    }
    failedTargetSize = glm::ivec2(0);
    return true;
}

// Averages the multisampled colour into sceneColor for one rectangle, in GL pixels with y up.
// Depth is not copied. Without a multisampled framebuffer there is nothing to do.
void GlRenderer::Impl::resolve(const Rect& r) {
    if (!targets.msFbo) return;
    const auto x0 = static_cast<GLint>(r.x), y0 = static_cast<GLint>(r.y);
    const auto x1 = static_cast<GLint>(r.right()), y1 = static_cast<GLint>(r.bottom());
    // A blit is clipped by the scissor box, which would leave part of the rectangle stale. The
    // test stays off on return.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.sceneFbo);
    // Source and destination rectangles are the same because a multisample resolve cannot scale
    // or, in OpenGL ES, move the pixels.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
}

void GlRenderer::Impl::present(glm::ivec2 size) { drawTexture(targets.sceneColor, 0, size, false); }

void GlRenderer::Impl::drawTexture(GLuint tex, GLuint fbo, glm::ivec2 size, bool smooth) {
    // A textured triangle rather than a framebuffer blit: a software driver builds its blit shader
    // afresh on every start and its shader cache never keeps it. Drawn with the canvas program, the
    // one a splash already uses, so a first frame compiles no other program nor the driver's set-up
    // code for another vertex layout. Nearest sampling at one texel per pixel, times white, copies
    // the frame exactly.
    GLuint& sampler = smooth ? linearSampler : nearestSampler;
    if (!sampler) {
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    canvas.use();
    glUniform2f(canvasSize, 1.f, 1.f);
    glUniform1i(canvasTexture, 0);
    glBindVertexArray(presentVao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindSampler(0, sampler);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
    glBindSampler(0, 0);
    glDepthMask(GL_TRUE);
}

bool GlRenderer::Impl::ensureScaled(glm::ivec2 size) {
    if (scaled.fbo && scaled.size == size) return true;
    destroyScaled();
    glGenTextures(1, &scaled.color);
    glBindTexture(GL_TEXTURE_2D, scaled.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &scaled.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scaled.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &scaled.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled.depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        logWarning("render: no target for a scaled 3D view on this GPU; drawn at full size");
        destroyScaled();
        options.settings.renderScale = 1.f;
        return false;
    }
    scaled.size = size;
    return true;
}

void GlRenderer::Impl::destroyScaled() {
    if (scaled.fbo) glDeleteFramebuffers(1, &scaled.fbo);
    if (scaled.color) glDeleteTextures(1, &scaled.color);
    if (scaled.depth) glDeleteRenderbuffers(1, &scaled.depth);
    scaled = GlScaledTarget{};
}

void GlRenderer::Impl::drawPost(GLuint tex, const Rect& uvRect, glm::vec2 step, const glm::vec4& clampRect,
                                bool blurTaps) {
    const PostUniforms& u = blurTaps ? postBlurU : postU;
    (blurTaps ? postBlur : post).use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(u.texture, 0);
    glUniform4f(u.uvRect, uvRect.x, uvRect.y, uvRect.w, uvRect.h);
    glUniform2f(u.step, step.x, step.y);
    glUniform4f(u.clampRect, clampRect.x, clampRect.y, clampRect.z, clampRect.w);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Builds the two post programs and the two half-size targets on demand. A nonzero halfFbo[0]
// doubles as the ready mark, so the failure path must set it back to 0.
bool GlRenderer::Impl::ensureBlurTargets() {
    // Made on the first blur: most frames never blur, and a software renderer keeps them in our memory.
    GlTargets& t = targets;
    if (t.halfFbo[0]) return true;
    if (blurTargetsFailed) return false;
    // Copy and blur are two builds of one shader: the blur's taps behind a uniform switch would run
    // on every copy on a software renderer.
    const auto build = [&](GlProgram& p, PostUniforms& u, const char* name, bool blurTaps) {
        // Programs do not depend on the target size and survive destroyTargets, so after a resize
        // only the textures and framebuffers are made again.
        if (p.id()) return true;
        const char* defines = blurTaps ? "#define POST_BLUR 1\n" : "#define POST_BLUR 0\n";
        if (!p.build(name, shaders::kPostVertex, std::string(defines) + shaders::kPostFragment, gles)) return false;
        u = {p.uniform("uUvRect"), p.uniform("uTexture"), p.uniform("uStep"), p.uniform("uClamp")};
        return true;
    };
    if (!build(post, postU, "post", false) || !build(postBlur, postBlurU, "post blur", true)) {
        blurTargetsFailed = true;  // logged by the build; views are then shown unblurred
        return false;
    }
    bool ok = true;
    for (int i = 0; ok && i < 2; ++i) {
        glGenFramebuffers(1, &t.halfFbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, t.halfFbo[i]);
        t.halfTex[i] = colorTexture(t.halfSize);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.halfTex[i], 0);
        ok = complete("blur");
    }
    // The loop leaves a half-size framebuffer bound, and resolve does not rebind anything when
    // multisampling is off.
    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
    if (ok) return true;
    glDeleteFramebuffers(2, t.halfFbo);
    glDeleteTextures(2, t.halfTex);
    t.halfFbo[0] = t.halfFbo[1] = t.halfTex[0] = t.halfTex[1] = 0;
    // Holds off further attempts until ensureTargets builds a new set.
    blurTargetsFailed = true;  // logged once; views are then shown unblurred
    return false;
}

// Blurs one view in place: resolve, copy down to half size, run the passes, then copy back up over
// the same rectangle. r is in GL pixels with y up. On return the viewport is r, and depth test,
// blending, culling and scissor are off; only depth writes are turned back on.
void GlRenderer::Impl::blur(const Rect& r, float radius, int passes) {
    const glm::vec2 full(targets.size), half(targets.halfSize);
    if (r.empty() || !ensureBlurTargets()) return;
    resolve(r);
    // The view's rectangle at half resolution, and the same area as uvs of each target.
    const Rect h{std::floor(r.x * 0.5f), std::floor(r.y * 0.5f), std::ceil(r.w * 0.5f), std::ceil(r.h * 0.5f)};
    const Rect uvFull{r.x / full.x, r.y / full.y, r.w / full.x, r.h / full.y};
    // A view at x 640, 640 wide, in a 1280-wide target gives h.x = 320 and h.w = 320, so both uv
    // rectangles run from 0.5 to 1. The clamp then narrows the half-size one to 320.5 / 640 up to
    // 639.5 / 640.
    const Rect uvHalf{h.x / half.x, h.y / half.y, h.w / half.x, h.h / half.y};
    // Clamp taps half a texel inside the area so neighbouring views do not bleed in.
    const glm::vec4 clampHalf(uvHalf.x + 0.5f / half.x, uvHalf.y + 0.5f / half.y, uvHalf.right() - 0.5f / half.x,
                              uvHalf.bottom() - 0.5f / half.y);
    const glm::vec4 clampFull(uvFull.x, uvFull.y, uvFull.right(), uvFull.bottom());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    post.use();
    glBindVertexArray(emptyVao);
    // Both half-size targets have the same dimensions, so this viewport serves the first copy and
    // all the passes.
    glViewport(static_cast<GLint>(h.x), static_cast<GLint>(h.y), static_cast<GLsizei>(h.w), static_cast<GLsizei>(h.h));
    glBindFramebuffer(GL_FRAMEBUFFER, targets.halfFbo[0]);
    drawPost(targets.sceneColor, uvFull, glm::vec2(0.f), clampFull, false);
    // The radius counts half-size texels: 2 on a 640-wide half target is a step of 2 / 640 in u.
    const float spread = std::clamp(radius, 0.f, 8.f);
    // A pass blurs across into target 1 and then down into target 0, as a texture must not be read
    // while it is drawn into. Every pass ends in target 0, so the copy back reads halfTex[0]
    // whatever the count. Asking for 0 passes still runs one.
    for (int i = 0; i < std::clamp(passes, 1, 8); ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets.halfFbo[1]);
        drawPost(targets.halfTex[0], uvHalf, glm::vec2(spread / half.x, 0.f), clampHalf, true);
        glBindFramebuffer(GL_FRAMEBUFFER, targets.halfFbo[0]);
        drawPost(targets.halfTex[1], uvHalf, glm::vec2(0.f, spread / half.y), clampHalf, true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFbo());
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.w), static_cast<GLsizei>(r.h));
    drawPost(targets.halfTex[0], uvHalf, glm::vec2(0.f), clampHalf, false);
    glDepthMask(GL_TRUE);
}

}  // namespace sp
