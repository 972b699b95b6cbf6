// The UI canvas, drawn over the resolved scene with premultiplied alpha.
#include "platform/render/GlRenderer_internal.h"

#include <algorithm>
#include <cmath>

namespace sp {

// Uploads a canvas's vertices and indices once, then draws its batches in order, since with depth
// testing off later quads must cover earlier ones. Each batch picks its own texture and scissor.
// Blending and scissoring are switched off and depth state is switched back on at the end for
// whatever draws next.
void GlRenderer::Impl::drawCanvas(const Canvas2D& c, glm::ivec2 targetSize) {
    stats->canvasQuads += c.quadCount();
    stats->canvasBatches += static_cast<int>(c.batches().size());
    if (c.batches().empty() || c.vertices().empty()) return;
    const glm::vec2 target(targetSize);
    // A canvas without a size is taken to be in target pixels, which makes the scale 1. A 1280x720
    // canvas on a 2560x1440 target gets a scale of 2.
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
    // The vertex array must be bound by now, because it records the index buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.indices().size() * sizeof(uint32_t)),
                 c.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const CanvasBatch& b : c.batches()) {
        if (b.indexCount == 0) continue;
        GLuint tex = whiteTexture;
        if (b.fontPage) {
            tex = fontPageTexture(*b.fontPage);
        } else if (b.texture) {
            tex = texture(b.texture, "a canvas quad");
            // A stale handle drops the batch instead of drawing it as a white block.
            if (!tex) continue;
        }
        if (b.scissor) {
            const Rect& r = b.scissorRect;
            const auto x0 = static_cast<GLint>(std::floor(r.x * scale.x));
            const auto x1 = static_cast<GLint>(std::ceil(r.right() * scale.x));
            // GL counts scissor rows from the bottom, so y is flipped. At scale 2 on a 1440 high
            // target, a rect from y 10 to 60 covers rows 1320 to 1420. Rounding goes outwards so
            // partly covered edge pixels are kept.
            const auto y0 = static_cast<GLint>(std::floor(target.y - r.bottom() * scale.y));
            const auto y1 = static_cast<GLint>(std::ceil(target.y - r.y * scale.y));
            glEnable(GL_SCISSOR_TEST);
            // A negative size would be a GL error and leave the previous scissor in force.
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
