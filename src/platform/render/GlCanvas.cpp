// The UI canvas, drawn over the resolved scene with premultiplied alpha.
#include "platform/render/GlRenderer_internal.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sp {

namespace {

// A canvas that starts with a plain opaque quad over all of it (a screen's backdrop) needs that
// quad as a clear, not a draw: on a software renderer a full-screen blended draw costs milliseconds
// of a first frame, and a first draw of a kind costs a program variant of its own, while a clear is
// nearly free. The same pixels result: blending an opaque colour replaces what was there.
bool opaqueBackdrop(const Canvas2D& c, glm::vec2 logical, glm::vec4& colour) {
    const CanvasBatch& b = c.batches().front();
    if (b.texture || b.fontPage || b.scissor || b.indexCount < 6) return false;
    const std::vector<uint32_t>& idx = c.indices();
    const std::vector<CanvasVertex>& v = c.vertices();
    if (b.firstIndex + 6 > idx.size()) return false;
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    const uint8_t* first = nullptr;
    for (uint32_t i = b.firstIndex; i < b.firstIndex + 6; ++i) {
        if (idx[i] >= v.size()) return false;
        const CanvasVertex& q = v[idx[i]];
        if (q.color[3] != 255 || (first && !std::equal(q.color, q.color + 4, first))) return false;
        first = q.color;
        lo = glm::min(lo, q.pos);
        hi = glm::max(hi, q.pos);
    }
    // Two triangles that split one axis-aligned box along a diagonal: each has three of its
    // corners, and the two they share are opposite.
    unsigned corners[2] = {0, 0};
    for (uint32_t i = 0; i < 6; ++i) {
        const glm::vec2 p = v[idx[b.firstIndex + i]].pos;
        if ((p.x != lo.x && p.x != hi.x) || (p.y != lo.y && p.y != hi.y)) return false;
        corners[i / 3] |= 1u << ((p.x == hi.x ? 1 : 0) | (p.y == hi.y ? 2 : 0));
    }
    const unsigned shared = corners[0] & corners[1];
    if (std::popcount(corners[0]) != 3 || std::popcount(corners[1]) != 3 || (corners[0] | corners[1]) != 0xf ||
        (shared != 0b1001 && shared != 0b0110))
        return false;
    if (lo.x > 0.f || lo.y > 0.f || hi.x < logical.x || hi.y < logical.y) return false;
    colour = glm::vec4(first[0], first[1], first[2], 255.f) / 255.f;
    return true;
}

}  // namespace

void GlRenderer::Impl::drawCanvas(const Canvas2D& c, glm::ivec2 targetSize) {
    stats->canvasQuads += c.quadCount();
    stats->canvasBatches += static_cast<int>(c.batches().size());
    if (c.batches().empty() || c.vertices().empty()) return;
    const glm::vec2 target(targetSize);
    const glm::vec2 logical = c.size().x > 0.f && c.size().y > 0.f ? c.size() : target;
    const glm::vec2 scale = target / logical;

    glViewport(0, 0, targetSize.x, targetSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    canvas.use();
    glUniform2f(canvasSize, logical.x, logical.y);
    glUniform1i(canvasTexture, 0);
    glBindVertexArray(canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertices().size() * sizeof(CanvasVertex)),
                 c.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.indices().size() * sizeof(uint32_t)),
                 c.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    uint32_t skip = 0;  // indices of the first batch already drawn as a clear
    if (glm::vec4 backdrop; opaqueBackdrop(c, logical, backdrop)) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(backdrop.x, backdrop.y, backdrop.z, backdrop.w);
        glClear(GL_COLOR_BUFFER_BIT);
        skip = 6;
    }
    for (const CanvasBatch& batch : c.batches()) {
        CanvasBatch b = batch;
        b.firstIndex += skip;
        b.indexCount -= skip;
        skip = 0;
        if (b.indexCount == 0) continue;
        GLuint tex = canvasWhite;
        if (b.fontPage) {
            tex = fontPageTexture(*b.fontPage);
        } else if (b.texture) {
            tex = texture(b.texture, "a canvas quad");
            if (!tex) continue;
        }
        if (b.scissor) {
            const Rect& r = b.scissorRect;
            const auto x0 = static_cast<GLint>(std::floor(r.x * scale.x));
            const auto x1 = static_cast<GLint>(std::ceil(r.right() * scale.x));
            const auto y0 = static_cast<GLint>(std::floor(target.y - r.bottom() * scale.y));
            const auto y1 = static_cast<GLint>(std::ceil(target.y - r.y * scale.y));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats->drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace sp
