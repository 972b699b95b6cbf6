// The UI batcher: quads, fills, nine-slices and text in canvas pixels (origin top-left), turned
// into triangles on the CPU. The renderer draws it after the 3D views with premultiplied alpha.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sp {

enum class FillMode {
    None,
    Horizontal,  ///< grows from the left edge (fillInvert: from the right)
    Vertical,    ///< grows from the bottom edge (fillInvert: from the top)
    Radial360,   ///< sweeps clockwise from the top, like a countdown ring (fillInvert: anticlockwise)
};

struct CanvasQuad {
    Rect rect;                    ///< canvas pixels, before rotation
    TextureHandle texture;        ///< none: plain colour
    Rect uv{0.f, 0.f, 1.f, 1.f};  ///< texture area; v = 0 is the top row of the image
    glm::vec4 color = kWhite;     ///< straight alpha; multiplies the texture
    float rotation = 0.f;         ///< degrees, clockwise on screen, about pivot
    glm::vec2 pivot{0.5f, 0.5f};  ///< normalised within rect
    FillMode fill = FillMode::None;
    float fillAmount = 1.f;  ///< 0..1
    bool fillInvert = false;
};

struct CanvasVertex {
    glm::vec2 pos;  ///< canvas pixels
    glm::vec2 uv;
    uint8_t color[4];  ///< straight RGBA
};

/// A run of triangles sharing one texture and one scissor rectangle.
struct CanvasBatch {
    TextureHandle texture;                    ///< used when fontPage is null
    const FontAtlasPage* fontPage = nullptr;  ///< glyph coverage; owned by its Font
    bool scissor = false;
    Rect scissorRect;  ///< canvas pixels
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t firstVertex = 0;  ///< vertices of a batch run up to the next batch's firstVertex
};

class Canvas2D {
public:
    /// Starts a new frame of UI: clears everything. size is the canvas in its own pixels (it is
    /// stretched over the drawable); pixelScale is drawable pixels per canvas pixel, used to bake
    /// text sharply.
    void begin(glm::vec2 size, float pixelScale = 1.f);
    glm::vec2 size() const { return size_; }
    float pixelScale() const { return pixelScale_; }

    void rect(const Rect& r, const glm::vec4& color);
    void image(const Rect& r, TextureHandle texture, const glm::vec4& color = kWhite,
               const Rect& uv = {0.f, 0.f, 1.f, 1.f});
    void quad(const CanvasQuad& q);
    /// A skin whose corners keep their size: borders are left, top, right, bottom in texture pixels
    /// of a texture textureSize big, drawn at `scale` canvas pixels per texture pixel.
    void nineSlice(const Rect& r, TextureHandle texture, glm::vec2 textureSize, const glm::vec4& borders,
                   const glm::vec4& color = kWhite, float scale = 1.f);
    /// Text in box; px is the em size in canvas pixels. Returns the laid out size.
    glm::vec2 text(Font& font, float px, std::string_view utf8, const Rect& box, const glm::vec4& color,
                   HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool wrap = false);

    /// Raw triangles, such as an immediate-mode GUI's output: vertices in canvas pixels, indices
    /// into them (0-based), all sampling one texture.
    void triangles(const CanvasVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                   TextureHandle texture);

    /// Everything of another canvas drawn after this one's (same size and pixel scale expected).
    void append(const Canvas2D& other);

    /// Clips what follows to r (intersected with the current clip) until the matching pop.
    void pushScissor(const Rect& r);
    void popScissor();

    const std::vector<CanvasVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<CanvasBatch>& batches() const { return batches_; }
    /// Quads and glyphs added since begin().
    int quadCount() const { return quads_; }

private:
    void polygon(const std::vector<glm::vec2>& local, const CanvasQuad& q);
    /// The batch to append to; plain quads (no texture, no page) may land in a text batch, in
    /// which case whiteUv is set to the texel they must sample.
    CanvasBatch& batchFor(TextureHandle tex, const FontAtlasPage* page, const glm::vec2** whiteUv = nullptr);
    void addQuadCorners(const glm::vec2 p[4], const glm::vec2 uv[4], const glm::vec4& color, TextureHandle tex,
                        const FontAtlasPage* page);

    glm::vec2 size_{0.f};
    float pixelScale_ = 1.f;
    std::vector<CanvasVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<CanvasBatch> batches_;
    std::vector<Rect> scissors_;
    int quads_ = 0;
};

}  // namespace sp
