#include "platform/render/Font_internal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Without this, MappedFile::open() returns null and loadFile() reads the file into memory instead.
#define SP_MAP_FILES 1
#endif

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
constexpr int kPad = 2;         // keeps bilinear filtering and the first mip level from bleeding
constexpr int kWhiteBlock = 4;  // top-left corner of every page, see FontAtlasPage::whiteUv
constexpr int kNotPow2 = 4;     // taken off a page's power-of-two side
// One counter serves all fonts, so a page made after dropGlyphs() or a reload never repeats the id
// of a destroyed one.
uint64_t g_nextPageId = 1;

// Pages sized to hold the printable ASCII set with room to spare.
int pageSizeFor(int px) { return px <= 20 ? 256 : px <= 48 ? 512 : px <= 128 ? 1024 : 2048; }
}  // namespace

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path) {
#ifdef SP_MAP_FILES
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* addr = MAP_FAILED;
    // An empty file is not mapped, because mmap rejects a length of zero.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        addr = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // The descriptor is already closed here; a mapping stays valid without it.
    if (addr == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(addr, static_cast<size_t>(st.st_size)));
#else
    (void)path;
    return nullptr;
#endif
}

MappedFile::~MappedFile() {
#ifdef SP_MAP_FILES
    ::munmap(addr_, size_);
#endif
}

const uint8_t* Font::Impl::bytes() const { return mapped ? mapped->data() : data.data(); }

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// A file that cannot be opened or read leaves the current font in place. Once the bytes are in
// hand the old Impl goes, with its glyphs and pages, even if init() then rejects the new data.
bool Font::loadFile(const std::string& path) {
    if (std::unique_ptr<MappedFile> file = MappedFile::open(path)) {
        impl_ = std::make_unique<Impl>();
        impl_->name = path;
        impl_->mapped = std::move(file);
        return impl_->init();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("render: font file not found: ", path);
        return false;
    }
    // Sized up front: read by iterators the buffer doubles its way up, a third of it never used.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg() gives -1 and so an empty buffer, which init() reports as not being a font.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        logError("render: font file could not be read: ", path);
        return false;
    }
    return loadMemory(std::move(bytes), path);
}

bool Font::loadMemory(std::vector<uint8_t> ttf, const std::string& name) {
    impl_ = std::make_unique<Impl>();
    impl_->name = name;
    // The bytes must be in their final place before init(), because stb_truetype keeps a pointer
    // to them and reads them again for each new glyph.
    impl_->data = std::move(ttf);
    return impl_->init();
}

bool Font::Impl::init() {
    const bool empty = mapped ? mapped->size() == 0 : data.empty();
    // Emptiness is tested first, as stb_truetype reads the header without knowing the length.
    // Index 0 picks the first font of a collection.
    const int offset = empty ? -1 : stbtt_GetFontOffsetForIndex(bytes(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, bytes(), offset)) {
        logError("render: not a TrueType font: ", name);
        data.clear();
        mapped.reset();
        return false;
    }
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ok = true;
    return true;
}

bool Font::valid() const { return impl_->ok; }
const std::string& Font::name() const { return impl_->name; }

// Loaded on the first call and kept for the life of the program. If the file is missing, the font
// is still returned but is not valid, so callers that need glyphs should check valid(). bold()
// works the same way.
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
// Font units count upwards from the baseline, so the descent is normally negative; the sign is
// turned to return a positive distance below it.
float Font::descent(float px) const { return impl_->ok ? -impl_->descent * impl_->scale(px) : 0.f; }
float Font::lineHeight(float px) const {
    return impl_->ok ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(px) : 0.f;
}

size_t Font::pageCount() const { return impl_->pages.size(); }

// Both must be cleared together, since glyphs hold indices into pages. Metrics and kerning stay,
// as they do not depend on size. Page pointers handed out earlier, such as those in canvas
// batches, dangle after this.
void Font::dropGlyphs() {
    impl_->sizes.clear();
    impl_->pages.clear();
}
const FontAtlasPage& Font::page(size_t index) const { return *impl_->pages.at(index); }

// Maps the em square, not the ascent to descent span, to px: a font with 2048 units per em at 32
// px scales by 1/64.
float Font::Impl::scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, std::max(px, 0.f)); }

// Advances are kept in font units, so one entry serves every size. A character the font lacks is
// cached too, with glyph 0.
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
    // The pair is ordered, left glyph in the high half, so (5, 9) and (9, 5) are separate entries.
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
    // The smallest page that holds the ASCII set: the square size left a half or more of most
    // pages empty, and each page is kept twice (here and in the texture, with its mip levels).
    // Neither side is a power of two, as the pictures' are not: a software driver builds its
    // sampling code per texture trait, this among them, so text and pictures then share one build.
    const int limit = pageSizeFor(px) - kNotPow2;
    atlas.pageW = atlas.pageH = limit;
    // Widest first, so a tie keeps the wider page: its spare shelf holds more glyphs.
    for (int w = limit; w >= 64 - kNotPow2; w = (w + kNotPow2) / 2 - kNotPow2) {
        // A spare shelf for the odd glyph outside ASCII; accented capitals stand up to 1.5 em.
        const int need = asciiHeight(px, w) + px * 3 / 2 + kPad;
        int h = 64;
        while (h < need) h *= 2;
        h = std::max(need, h - kNotPow2);
        if (std::has_single_bit(static_cast<unsigned>(h))) ++h;
        // No pages taller than wide: a narrow page's spare shelf holds only a glyph or two.
        if (h <= w && static_cast<int64_t>(w) * h < static_cast<int64_t>(atlas.pageW) * atlas.pageH) {
            atlas.pageW = w;
            atlas.pageH = h;
        }
    }
    // Most UI text is ASCII: bake it in one go so the page is uploaded once.
    for (uint32_t cp = 32; cp < 127; ++cp) bake(atlas, cp);
    return atlas;
}

// A dry run that returns the height the ASCII set would take at this width. Its start position,
// wrapping and padding must change together with bake(), or the chosen page may be too small.
int Font::Impl::asciiHeight(int px, int width) const {
    // The same shelf packing as bake(), from a fresh page.
    const float s = scale(static_cast<float>(px));
    int cursorX = kWhiteBlock + kPad, cursorY = kPad, shelfH = kWhiteBlock;
    for (uint32_t cp = 32; cp < 127; ++cp) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, metric(cp).glyph, s, s, &x0, &y0, &x1, &y1);
        const int w = std::min(x1 - x0, width - 2 * kPad), h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        // On a 64 wide page, glyphs 10 wide start at x = 6, 18, 30 and 42; a fifth would need 54 +
        // 10 + 2 = 66, so it opens a new shelf at x = 2.
        if (cursorX + w + kPad > width) {
            cursorX = kPad;
            cursorY += shelfH + kPad;
            shelfH = 0;
        }
        cursorX += w + kPad;
        shelfH = std::max(shelfH, h);
    }
    return cursorY + shelfH + kPad;
}

const Font::Impl::Baked& Font::Impl::bake(SizeAtlas& atlas, uint32_t cp) {
    auto it = atlas.glyphs.find(cp);
    if (it != atlas.glyphs.end()) return it->second;
    Baked b;
    const int glyph = metric(cp).glyph;
    const float s = scale(static_cast<float>(atlas.px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, s, s, &x0, &y0, &x1, &y1);
    b.w = std::min(x1 - x0, atlas.pageW - 2 * kPad);
    b.h = std::min(y1 - y0, atlas.pageH - 2 * kPad);
    b.xoff = x0;
    b.yoff = y0;
    if (b.w > 0 && b.h > 0) {
        if (atlas.current >= 0 && atlas.cursorX + b.w + kPad > atlas.pageW) {
            atlas.cursorX = kPad;
            atlas.cursorY += atlas.shelfH + kPad;
            atlas.shelfH = 0;
        }
        if (atlas.current < 0 || atlas.cursorY + b.h + kPad > atlas.pageH) {
            auto page = std::make_unique<FontAtlasPage>();
            page->id = g_nextPageId++;
            page->width = atlas.pageW;
            page->height = atlas.pageH;
            page->coverage.assign(static_cast<size_t>(atlas.pageW) * atlas.pageH, 0);
            for (int y = 0; y < kWhiteBlock; ++y)
                for (int x = 0; x < kWhiteBlock; ++x) page->coverage[static_cast<size_t>(y) * atlas.pageW + x] = 255;
            page->whiteUv = glm::vec2(kWhiteBlock * 0.5f / atlas.pageW, kWhiteBlock * 0.5f / atlas.pageH);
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
        stbtt_MakeGlyphBitmap(&info, &page.coverage[static_cast<size_t>(b.y) * page.width + b.x], b.w, b.h, page.width, s,
                              s, glyph);
        ++page.version;
        atlas.cursorX += b.w + kPad;
        atlas.shelfH = std::max(atlas.shelfH, b.h);
    }
    return atlas.glyphs.emplace(cp, b).first->second;
}

}  // namespace sp
