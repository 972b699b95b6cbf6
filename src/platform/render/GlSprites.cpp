// Camera-facing things: particle billboards (instanced) and 3D text labels (CPU-built quads).
#include "platform/render/GlRenderer_internal.h"

#include "platform/render/Font.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
constexpr float kLabelPx = 64.f;           // bake size of 3D text: sharp up close, mipmapped far away
constexpr uint64_t kPageIdleFrames = 600;  // font pages unused this long leave the GPU

// Clamping first keeps the scaled value inside 0 to 255, so the cast cannot wrap; lround then
// rounds halves up, so 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

// Sets what stays the same for one camera and environment. drawBillboards and drawLabel ignore
// their environment and matrix arguments and rely on the values left here, so this has to run for
// a sprite program before its draws, and again when the camera changes. Uniforms belong to a
// program, so setting one program does nothing for another.
void GlRenderer::Impl::setSpriteFrame(const GlProgram& program, const SpriteUniforms& u, const Camera& cam,
                                      const Environment& env, const glm::mat4& viewProj) {
    program.use();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(cam.position));
    const glm::vec3 right = glm::normalize(cam.right()), up = glm::normalize(cam.up());
    glUniform3fv(u.camRight, 1, glm::value_ptr(right));
    glUniform3fv(u.camUp, 1, glm::value_ptr(up));
    // Sampler uniforms take a texture unit index, not a texture name: 0 matches the GL_TEXTURE0
    // that both draw methods select before binding.
    glUniform1i(u.texture, 0);
    glUniform1i(u.additive, 0);
    setFogUniforms(u.fogMode, u.fogColor, u.fogParams, env);
}

// Turns a batch into one instanced draw. Blending and depth writes are not set here, so the caller
// must have chosen them to suit the batch before calling.
void GlRenderer::Impl::drawBillboards(const BillboardBatch& batch, const Camera& cam, const Environment&,
                                      const glm::mat4&) {
    // A zero name means there is no texture to use, and the batch is then drawn with the dot
    // texture.
    GLuint tex = texture(batch.texture, "a billboard batch");
    if (!tex) tex = dotTexture;
    const glm::vec3 fwd = glm::normalize(cam.forward());
    const std::vector<Billboard>* src = &batch.billboards;
    if (!batch.additive) {
        // Alpha blending needs far ones first; additive light does not care about order.
        sortedBillboards = batch.billboards;
        // Sorts by depth along the view direction, not by straight distance. Looking down -z from
        // the origin, positions at z = -10 and z = -2 give 10 and 2, so the one at -10 is drawn
        // first.
        std::sort(sortedBillboards.begin(), sortedBillboards.end(), [&](const Billboard& a, const Billboard& b) {
            return glm::dot(a.position - cam.position, fwd) > glm::dot(b.position - cam.position, fwd);
        });
        src = &sortedBillboards;
    }
    // The vector is a member, so clearing it keeps its memory for the next batch.
    instances.clear();
    for (const Billboard& b : *src) {
        GlBillboardInstance in{};
        in.posSize[0] = b.position.x, in.posSize[1] = b.position.y, in.posSize[2] = b.position.z;
        in.posSize[3] = b.size;
        in.color[0] = toByte(b.color.x), in.color[1] = toByte(b.color.y);
        in.color[2] = toByte(b.color.z), in.color[3] = toByte(b.color.w);
        in.rotation = glm::radians(b.rotation);
        instances.push_back(in);
    }
    billboard.use();
    glUniform1i(billboardU.additive, batch.additive ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Giving the buffer a whole new store lets the driver leave the old one to draws still reading
    // it, rather than wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(GlBillboardInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances.size()));
    ++stats->drawCalls;
    stats->billboards += static_cast<int>(instances.size());
}

void GlRenderer::Impl::drawLabel(const TextLabel& label, const Camera& cam, const Environment&, const glm::mat4&) {
    Font& font = label.font ? *label.font : Font::bold();
    if (!font.valid()) return;
    const TextLayout layout = font.layout(label.text, kLabelPx, Rect{}, HAlign::Center, VAlign::Middle);
    if (layout.quads.empty()) return;
    const float k = label.size / kLabelPx;
    const glm::vec3 right = glm::normalize(cam.right()) * k, up = glm::normalize(cam.up()) * k;
    const uint8_t col[4] = {toByte(label.color.x), toByte(label.color.y), toByte(label.color.z), toByte(label.color.w)};
    auto corner = [&](float x, float y, glm::vec2 uv) {
        // Layout y grows downwards; the world's up is the other way.
        const glm::vec3 p = label.position + right * x - up * y;
        return GlSpriteVertex{{p.x, p.y, p.z}, {uv.x, uv.y}, {col[0], col[1], col[2], col[3]}};
    };
    sprite.use();
    glUniform1i(spriteU.additive, 0);
    glDisable(GL_CULL_FACE);
    if (label.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Glyphs of one size usually share a page; draw each page's run separately when they do not.
    size_t start = 0;
    while (start < layout.quads.size()) {
        const FontAtlasPage* page = layout.quads[start].page;
        spriteVerts.clear();
        size_t i = start;
        for (; i < layout.quads.size() && layout.quads[i].page == page; ++i) {
            const GlyphQuad& q = layout.quads[i];
            const GlSpriteVertex a = corner(q.rect.x, q.rect.y, q.uv0);
            const GlSpriteVertex b = corner(q.rect.right(), q.rect.y, {q.uv1.x, q.uv0.y});
            const GlSpriteVertex c = corner(q.rect.right(), q.rect.bottom(), q.uv1);
            const GlSpriteVertex d = corner(q.rect.x, q.rect.bottom(), {q.uv0.x, q.uv1.y});
            spriteVerts.insert(spriteVerts.end(), {a, b, c, a, c, d});
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontPageTexture(*page));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVerts.size() * sizeof(GlSpriteVertex)),
                     spriteVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts.size()));
        ++stats->drawCalls;
        start = i;
    }
    glEnable(GL_DEPTH_TEST);
    ++stats->labels;
}

GLuint GlRenderer::Impl::fontPageTexture(const FontAtlasPage& page) {
    GlFontPage& p = fontPages[page.id];
    p.lastUsedFrame = frameNumber;
    if (p.id && p.version == page.version) return p.id;
    if (!p.id) {
        glGenTextures(1, &p.id);
        glBindTexture(GL_TEXTURE_2D, p.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, p.id);
    // Premultiplied white RGBA, as the pictures are: WebGL 2 has no swizzles, and a software driver
    // builds its sampling code per texture format, so text and pictures share one build of it.
    std::vector<uint8_t> rgba(page.coverage.size() * 4);
    for (size_t i = 0; i < page.coverage.size(); ++i)
        std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, page.coverage[i]);
    uploadTexels(GL_RGBA8, GL_RGBA, page.width, page.height, 4, rgba.data(), true);
    p.version = page.version;
    return p.id;
}

// A page last used in frame 100 stays through frame 700 and goes in frame 701. If it is needed
// later, fontPageTexture starts a new entry and uploads it again.
void GlRenderer::Impl::evictFontPages() {
    for (auto it = fontPages.begin(); it != fontPages.end();) {
        // The sum is unsigned: subtracting the limit from frameNumber instead would wrap round
        // during the first 600 frames.
        if (it->second.lastUsedFrame + kPageIdleFrames < frameNumber) {
            glDeleteTextures(1, &it->second.id);
            it = fontPages.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sp
