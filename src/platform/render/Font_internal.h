// Shared between Font.cpp (loading, baking) and FontLayout.cpp (line breaking, placing glyphs).
#pragma once

#include "platform/render/Font.h"

// The rasteriser stays private to the font: other libraries in the program (the immediate GUI's)
// bring their own builds of it.
#ifndef STBTT_STATIC
#define STBTT_STATIC
#endif
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

namespace sp {

/// Glyphs are baked at whole pixel sizes; bigger ones would not fit a page.
inline int bakePixelSize(float px) { return std::clamp(static_cast<int>(std::lround(px)), 1, 512); }

/// A file mapped read-only for the life of the object.
class MappedFile {
public:
    /// nullptr when the file cannot be opened or mapped (or the platform does not map files).
    static std::unique_ptr<MappedFile> open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* data() const { return static_cast<const uint8_t*>(addr_); }
    size_t size() const { return size_; }

private:
    MappedFile(void* addr, size_t size) : addr_(addr), size_(size) {}
    void* addr_;
    size_t size_;
};

struct Font::Impl {
    struct Metric {
        int glyph = 0;
        int advance = 0;  // font units
    };
    struct Baked {
        int page = -1;  // -1: nothing to draw (space)
        int x = 0, y = 0, w = 0, h = 0;
        int xoff = 0, yoff = 0;  // bitmap offset from the pen on the baseline, pixels
    };
    struct SizeAtlas {
        int px = 0;
        int pageW = 256, pageH = 256;  // every page of this size has these dimensions
        int current = -1;              // index into Impl::pages
        int cursorX = 0, cursorY = 0, shelfH = 0;
        std::unordered_map<uint32_t, Baked> glyphs;
    };
    struct Line {
        size_t begin = 0, end = 0;  // code point range, end exclusive
        float width = 0.f;          // pixels, trailing spaces not counted
    };

    std::string name = "(none)";
    // The face's bytes: a read-only mapping of the file where there is one (only the tables and
    // glyphs the game reaches come into memory), else a copy.
    std::vector<uint8_t> data;
    std::unique_ptr<MappedFile> mapped;
    const uint8_t* bytes() const;
    /// Reads the face from bytes(); false (and an error line) when they are not a font.
    bool init();
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;  // font units, descent negative

    mutable std::unordered_map<uint32_t, Metric> metrics;
    mutable std::unordered_map<uint64_t, int> kerning;
    std::map<int, SizeAtlas> sizes;
    std::vector<std::unique_ptr<FontAtlasPage>> pages;

    float scale(float px) const;
    const Metric& metric(uint32_t cp) const;
    int kern(int glyphA, int glyphB) const;
    SizeAtlas& atlasFor(int px);
    /// Height the printable ASCII set takes on a shelf-packed page `width` wide at `px`.
    int asciiHeight(int px, int width) const;
    const Baked& bake(SizeAtlas& atlas, uint32_t cp);

    /// Pixel width of cps[a, b), trailing spaces left out.
    float spanWidth(const std::vector<uint32_t>& cps, size_t a, size_t b, float px) const;
    std::vector<Line> breakLines(const std::vector<uint32_t>& cps, float px, float wrapWidth) const;
};

}  // namespace sp
