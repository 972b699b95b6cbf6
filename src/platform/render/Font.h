// TrueType text without GL: metrics, measuring, layout and glyph bitmaps baked on demand into
// CPU atlas pages. A GL renderer uploads pages lazily, keyed by page id and version.
#pragma once

#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

/// A single-channel glyph atlas page of one pixel size.
struct FontAtlasPage {
    uint64_t id = 0;       ///< unique in the process, never reused
    uint32_t version = 0;  ///< bumped each time glyphs are added
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  ///< width * height bytes, row 0 at the top
    /// A fully covered texel: plain-colour UI quads sample it, so they can share a batch with text.
    glm::vec2 whiteUv{0.f};
};

/// One glyph placed by a layout.
struct GlyphQuad {
    Rect rect;                                   ///< where the bitmap goes, in layout pixels
    glm::vec2 uv0{0.f}, uv1{0.f};                ///< normalised page coordinates of rect's top-left and bottom-right
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  ///< the bitmap inside the page, in page pixels
    const FontAtlasPage* page = nullptr;         ///< owned by the Font; valid while it lives
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Rect bounds;  ///< the laid out line boxes (full line height, advance widths)
    int lines = 0;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view utf8);

/// A TrueType face. Sizes (px) are em sizes in pixels, like a CSS font-size. Not thread-safe.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a .ttf file; false with an error line when it is missing or not a font.
    bool loadFile(const std::string& path);
    bool loadMemory(std::vector<uint8_t> ttf, const std::string& name = "memory");
    bool valid() const;
    const std::string& name() const;

    /// DejaVu Sans, loaded on first use (an invalid font and an error line if it is not installed).
    static Font& regular();
    static Font& bold();

    /// Distance from the baseline up to the top of the line box, pixels.
    float ascent(float px) const;
    /// Distance from the baseline down to the bottom of the line box (positive), pixels.
    float descent(float px) const;
    /// Baseline to baseline distance, pixels.
    float lineHeight(float px) const;

    /// Size of the text block: widest line, and line count * lineHeight. wrapWidth <= 0 never wraps.
    glm::vec2 measure(std::string_view utf8, float px, float wrapWidth = 0.f) const;
    /// Places glyphs inside box with the given alignment; wrapping breaks at spaces to fit box.w.
    /// Bakes glyphs it has not seen at this size yet.
    TextLayout layout(std::string_view utf8, float px, const Rect& box, HAlign h = HAlign::Left, VAlign v = VAlign::Top,
                      bool wrap = false);

    /// Forgets every baked glyph and atlas page (later layouts bake afresh, on new page ids), and
    /// with them the layouts made so far. For a face used only to draw pictures on the CPU, whose
    /// pages at large sizes would otherwise stay for the life of the program.
    void dropGlyphs();

    size_t pageCount() const;
    const FontAtlasPage& page(size_t index) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
