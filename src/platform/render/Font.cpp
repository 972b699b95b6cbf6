#include "platform/render/Font_internal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#ifndef STBTT_STATIC
#define STBTT_STATIC
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sp {

namespace {
constexpr int kPad = 2;  // keeps bilinear filtering and the first mip level from bleeding
constexpr int kWhiteBlock = 4;  // top-left corner of every page, see FontAtlasPage::whiteUv
uint64_t g_nextPageId = 1;

// Pages sized to hold the printable ASCII set with room to spare.
int pageSizeFor(int px) { return px <= 20 ? 256 : px <= 48 ? 512 : px <= 128 ? 1024 : 2048; }
}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        logError("render: font file not found: ", path);
        return false;
    }
    // One read of the known size: byte by byte, three faces cost a few ms of every start.
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        logError("render: cannot read font file: ", path);
        return false;
    }
    return loadMemory(std::move(bytes), path);
}

bool Font::loadMemory(std::vector<uint8_t> ttf, const std::string& name) {
    impl_ = std::make_unique<Impl>();
    impl_->name = name;
    impl_->data = std::move(ttf);
    const int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        logError("render: not a TrueType font: ", name);
        impl_->data.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    impl_->ok = true;
    return true;
}

bool Font::valid() const { return impl_->ok; }
const std::string& Font::name() const { return impl_->name; }

Font& Font::regular() {
    static Font& font = []() -> Font& {
        static Font f;
        f.loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return f;
    }();
    return font;
}

Font& Font::bold() {
    static Font& font = []() -> Font& {
        static Font f;
        f.loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        return f;
    }();
    return font;
}

float Font::ascent(float px) const { return impl_->ok ? impl_->ascent * impl_->scale(px) : 0.f; }
float Font::descent(float px) const { return impl_->ok ? -impl_->descent * impl_->scale(px) : 0.f; }
float Font::lineHeight(float px) const {
    return impl_->ok ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(px) : 0.f;
}

size_t Font::pageCount() const { return impl_->pages.size(); }
const FontAtlasPage& Font::page(size_t index) const { return *impl_->pages.at(index); }

float Font::Impl::scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, std::max(px, 0.f)); }

const Font::Impl::Metric& Font::Impl::metric(uint32_t cp) const {
    auto it = metrics.find(cp);
    if (it != metrics.end()) return it->second;
    Metric m;
    m.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, m.glyph, &m.advance, &lsb);
    return metrics.emplace(cp, m).first->second;
}

int Font::Impl::kern(int a, int b) const {
    if (a == 0 || b == 0) return 0;
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
    auto it = kerning.find(key);
    if (it != kerning.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&info, a, b);
    kerning.emplace(key, k);
    return k;
}

Font::Impl::SizeAtlas& Font::Impl::atlasFor(int px) {
    auto it = sizes.find(px);
    if (it != sizes.end()) return it->second;
    SizeAtlas& atlas = sizes[px];
    atlas.px = px;
    atlas.pageSize = pageSizeFor(px);
    // Most UI text is ASCII: bake it in one go so the page is uploaded once.
    for (uint32_t cp = 32; cp < 127; ++cp) bake(atlas, cp);
    return atlas;
}

const Font::Impl::Baked& Font::Impl::bake(SizeAtlas& atlas, uint32_t cp) {
    auto it = atlas.glyphs.find(cp);
    if (it != atlas.glyphs.end()) return it->second;
    Baked b;
    const int glyph = metric(cp).glyph;
    const float s = scale(static_cast<float>(atlas.px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, s, s, &x0, &y0, &x1, &y1);
    b.w = std::min(x1 - x0, atlas.pageSize - 2 * kPad);
    b.h = std::min(y1 - y0, atlas.pageSize - 2 * kPad);
    b.xoff = x0;
    b.yoff = y0;
    if (b.w > 0 && b.h > 0) {
        if (atlas.current >= 0 && atlas.cursorX + b.w + kPad > atlas.pageSize) {
            atlas.cursorX = kPad;
            atlas.cursorY += atlas.shelfH + kPad;
            atlas.shelfH = 0;
        }
        if (atlas.current < 0 || atlas.cursorY + b.h + kPad > atlas.pageSize) {
            auto page = std::make_unique<FontAtlasPage>();
            page->id = g_nextPageId++;
            page->width = page->height = atlas.pageSize;
            page->coverage.assign(static_cast<size_t>(atlas.pageSize) * atlas.pageSize, 0);
            for (int y = 0; y < kWhiteBlock; ++y)
                for (int x = 0; x < kWhiteBlock; ++x) page->coverage[static_cast<size_t>(y) * atlas.pageSize + x] = 255;
            page->whiteUv = glm::vec2(kWhiteBlock * 0.5f / atlas.pageSize);
            atlas.current = static_cast<int>(pages.size());
            pages.push_back(std::move(page));
            atlas.cursorX = kWhiteBlock + kPad;
            atlas.cursorY = kPad;
            atlas.shelfH = kWhiteBlock;
        }
        FontAtlasPage& page = *pages[atlas.current];
        b.page = atlas.current;
        b.x = atlas.cursorX;
        b.y = atlas.cursorY;
        stbtt_MakeGlyphBitmap(&info, &page.coverage[static_cast<size_t>(b.y) * page.width + b.x], b.w, b.h,
                              page.width, s, s, glyph);
        ++page.version;
        atlas.cursorX += b.w + kPad;
        atlas.shelfH = std::max(atlas.shelfH, b.h);
    }
    return atlas.glyphs.emplace(cp, b).first->second;
}

}  // namespace sp
