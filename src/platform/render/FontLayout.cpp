#include "platform/render/Font_internal.h"

#include <algorithm>
#include <cmath>

namespace sp {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // Length 0 marks a byte that cannot start a sequence: a stray continuation byte or 0xf8
        // and above. 0xe2 >> 4 is 0xe, so it announces three bytes.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xe ? 3 : (b0 >> 3) == 0x1e ? 4 : 0;
        uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1f) : len == 3 ? (b0 & 0x0f) : (b0 & 0x07);
        // A sequence cut off by the end of the string fails here, before the loop would read past
        // it.
        bool good = len > 0 && i + len <= s.size();
        for (int k = 1; good && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b >> 6) != 0x2) good = false;
            cp = (cp << 6) | (b & 0x3f);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (good && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) good = false;
        if (!good) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so a valid character after it survives: e2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Sums kerning and advances as integers and scales once, so no rounding builds up along the line.
// prev starts at 0, so no kerning pair reaches across a line break.
float Font::Impl::spanWidth(const std::vector<uint32_t>& cps, size_t a, size_t b, float px) const {
    while (b > a && cps[b - 1] == ' ') --b;
    const float s = scale(px);
    int units = 0, prev = 0;
    for (size_t i = a; i < b; ++i) {
        const Metric& m = metric(cps[i]);
        units += kern(prev, m.glyph) + m.advance;
        prev = m.glyph;
    }
    return units * s;
}

std::vector<Font::Impl::Line> Font::Impl::breakLines(const std::vector<uint32_t>& cps, float px, float wrapWidth) const {
    std::vector<Line> lines;
    const bool wrap = wrapWidth > 0.f;
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    auto push = [&](size_t end) { lines.push_back({begin, end, spanWidth(cps, begin, end, px)}); };
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t c = cps[i];
        if (c == '\n') {
            push(i);
            begin = i + 1;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (c == ' ') {
            lastSpace = i;
            continue;
        }
        if (!wrap || i == begin || spanWidth(cps, begin, i + 1, px) <= wrapWidth) continue;
        if (lastSpace != SIZE_MAX && lastSpace > begin) {
            push(lastSpace);
            begin = lastSpace + 1;
        } else {
            push(i);  // one word wider than the box: break inside it
            begin = i;
        }
        while (begin < i && cps[begin] == ' ') ++begin;
        lastSpace = SIZE_MAX;
    }
    push(cps.size());
    return lines;
}

glm::vec2 Font::measure(std::string_view utf8, float px, float wrapWidth) const {
    if (!impl_->ok || utf8.empty()) return {0.f, 0.f};
    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    float w = 0.f;
    const auto lines = impl_->breakLines(cps, px, wrapWidth);
    for (const auto& line : lines) w = std::max(w, line.width);
    return {w, lines.size() * lineHeight(px)};
}

TextLayout Font::layout(std::string_view utf8, float px, const Rect& box, HAlign h, VAlign v, bool wrap) {
    TextLayout out;
    if (!impl_->ok || utf8.empty() || px <= 0.f) return out;
    Impl& im = *impl_;
    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    const auto lines = im.breakLines(cps, px, wrap ? box.w : 0.f);
    const int bakePx = bakePixelSize(px);
    Impl::SizeAtlas& atlas = im.atlasFor(bakePx);
    const float ratio = px / bakePx;
    // At the baked size, whole-pixel positions keep glyphs crisp.
    const bool snap = std::fabs(ratio - 1.f) < 1e-4f;
    const float s = im.scale(px);
    const float lh = lineHeight(px);
    const float blockH = lh * lines.size();
    float y0 = v == VAlign::Top ? box.y : v == VAlign::Middle ? box.y + (box.h - blockH) * 0.5f : box.bottom() - blockH;
    if (snap) y0 = std::round(y0);

    out.lines = static_cast<int>(lines.size());
    float minX = 1e30f, maxW = 0.f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Impl::Line& line = lines[li];
        float x = h == HAlign::Left     ? box.x
                  : h == HAlign::Center ? box.x + (box.w - line.width) * 0.5f
                                        : box.right() - line.width;
        if (snap) x = std::round(x);
        minX = std::min(minX, x);
        maxW = std::max(maxW, line.width);
        float baseline = y0 + ascent(px) + li * lh;
        if (snap) baseline = std::round(baseline);
        float pen = x;
        int prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Impl::Metric& m = im.metric(cps[i]);
            pen += im.kern(prev, m.glyph) * s;
            prev = m.glyph;
            const Impl::Baked& b = im.bake(atlas, cps[i]);
            if (b.page >= 0) {
                const FontAtlasPage& page = *im.pages[b.page];
                GlyphQuad q;
                const float gx = snap ? std::round(pen) + b.xoff : pen + b.xoff * ratio;
                q.rect = {gx, baseline + b.yoff * ratio, b.w * ratio, b.h * ratio};
                q.srcX = b.x, q.srcY = b.y, q.srcW = b.w, q.srcH = b.h;
                q.uv0 = {static_cast<float>(b.x) / page.width, static_cast<float>(b.y) / page.height};
                q.uv1 = {static_cast<float>(b.x + b.w) / page.width, static_cast<float>(b.y + b.h) / page.height};
                q.page = &page;
                out.quads.push_back(q);
            }
            pen += m.advance * s;
        }
    }
    out.bounds = {minX, y0, maxW, blockH};
    return out;
}

}  // namespace sp
