#include "content/art/Raster_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sp::art {

namespace {

// The layer operations below touch every pixel of big layers (the title is 1280 x 720), so they
// work on the byte arrays directly rather than through Image's checked accessors.
size_t offsetOf(const Image& img, int x, int y) { return (static_cast<size_t>(y) * img.width() + x) * 4; }

// Adding 0.5 before the cast rounds to the nearest step, and the clamp stops gains above 1 from
// wrapping round: 0.5 becomes 128 and 1.2 becomes 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Straight-alpha "over", as Image::blend does it.
void over(uint8_t* d, const glm::vec4& c, float coverage) {
    const float sa = std::clamp(c.w * coverage, 0.f, 1.f);
    // Leaving here also keeps outA above zero for the division below.
    if (sa <= 0.f) return;
    const float da = d[3] / 255.f;
    const float outA = sa + da * (1.f - sa);
    // What is left of the old pixel under the new one. Half-opaque white over opaque black gives
    // sa 0.5, keep 0.5 and outA 1, so each channel ends at 0.5, stored as 128.
    const float keep = da * (1.f - sa);
    for (int i = 0; i < 3; ++i) d[i] = toByte((c[i] * sa + d[i] / 255.f * keep) / outA);
    d[3] = toByte(outA);
}

glm::vec4 colourAt(const Image& img, int x, int y) {
    // Reads beyond the edge count as transparent, which lets sheared sample past the sides without
    // checks of its own.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return glm::vec4(0.f);
    const uint8_t* p = &img.pixels()[offsetOf(img, x, y)];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

}  // namespace

Image layerLike(const Image& like) { return Image(like.width(), like.height()); }

Image grow(const Image& src, float radius, const glm::vec4& color) {
    Image out = layerLike(src);
    if (src.empty()) return out;
    radius = std::max(radius, 0.f);
    // A neighbour d pixels away lends its alpha in full up to d = radius, fading out over the next
    // pixel, so the grown edge keeps the source's own anti-aliasing (and radius 0 changes nothing).
    const int reach = static_cast<int>(std::ceil(radius + 1.f));
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float w = std::clamp(radius + 1.f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.f,
                                       1.f);
            if (w > 0.f) taps.push_back({dx, dy, w});
        }
    const int w = src.width(), h = src.height();
    const std::vector<uint8_t>& in = src.pixels();
    auto alpha = [&](int x, int y) { return in[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    std::vector<uint8_t> cover(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = alpha(x, y);
            if (a == 0) continue;
            // A pixel whose four neighbours are at least as opaque adds nothing their disks miss.
            const bool inner = x > 0 && y > 0 && x + 1 < w && y + 1 < h && alpha(x - 1, y) >= a && alpha(x + 1, y) >= a &&
                               alpha(x, y - 1) >= a && alpha(x, y + 1) >= a;
            if (inner) {
                uint8_t& c = cover[static_cast<size_t>(y) * w + x];
                c = std::max(c, a);
                continue;
            }
            for (const Tap& t : taps) {
                const int tx = x + t.dx, ty = y + t.dy;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                uint8_t& c = cover[static_cast<size_t>(ty) * w + tx];
                c = std::max(c, static_cast<uint8_t>(a * t.weight + 0.5f));
            }
        }
    // The output starts transparent, so blending onto it is just colour with the coverage as alpha.
    std::vector<uint8_t>& o = out.pixels();
    const uint8_t r = toByte(color.x), g = toByte(color.y), b = toByte(color.z);
    for (size_t i = 0; i < cover.size(); ++i) {
        if (cover[i] == 0) continue;
        o[i * 4] = r, o[i * 4 + 1] = g, o[i * 4 + 2] = b;
        o[i * 4 + 3] = toByte(color.w * cover[i] / 255.f);
    }
    return out;
}

// The grown layer also covers the area of the shapes themselves, so where a shape is translucent
// the outline colour shows through it.
void outline(Image& layer, float radius, const glm::vec4& color) {
    Image under = grow(layer, radius, color);
    composite(under, layer);
    layer = std::move(under);
}

Image shadow(const Image& src, glm::vec2 offset, float spread, const glm::vec4& color) {
    const Image grown = grow(src, spread, color);
    Image out = layerLike(src);
    // composite moves by whole pixels only, so the offset is rounded first: (2.6, -2.6) becomes
    // (3, -3).
    composite(out, grown, {static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y))});
    return out;
}

void composite(Image& dst, const Image& src, glm::ivec2 offset, float opacity) {
    // The loop runs over source pixels, cut to those that land inside dst. An offset of -5 starts
    // at source column 5; an offset of 30 with both images 100 wide stops before column 70. With
    // no overlap the range is empty and nothing is drawn.
    const int x0 = std::max(0, -offset.x), x1 = std::min(src.width(), dst.width() - offset.x);
    const int y0 = std::max(0, -offset.y), y1 = std::min(src.height(), dst.height() - offset.y);
    std::vector<uint8_t>& out = dst.pixels();
    const std::vector<uint8_t>& in = src.pixels();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* s = &in[offsetOf(src, x, y)];
            if (s[3] == 0) continue;
            uint8_t* d = &out[offsetOf(dst, x + offset.x, y + offset.y)];
            // An opaque pixel at full opacity simply replaces what is below, which spares most
            // solid areas the float blend.
            if (s[3] == 255 && opacity >= 1.f) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                continue;
            }
            over(d, glm::vec4(s[0], s[1], s[2], s[3]) / 255.f, opacity);
        }
}

void cutOut(Image& dst, const Image& mask) {
    // Pixels of dst that lie outside the mask are left as they are, the opposite of clipTo.
    const int w = std::min(dst.width(), mask.width()), h = std::min(dst.height(), mask.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& a = dst.pixels()[offsetOf(dst, x, y) + 3];
            const uint8_t m = mask.pixels()[offsetOf(mask, x, y) + 3];
            // Adding 127 before dividing rounds to nearest: alpha 200 under mask 128 gives (200 *
            // 127 + 127) / 255 = 100.
            if (a && m) a = static_cast<uint8_t>((a * (255 - m) + 127) / 255);
        }
}

void clipTo(Image& dst, const Image& mask) {
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            uint8_t& a = dst.pixels()[offsetOf(dst, x, y) + 3];
            if (!a) continue;
            const bool inside = x < mask.width() && y < mask.height();
            // Outside the mask counts as not covered, so a mask smaller than dst erases everything
            // beyond its edges.
            const uint8_t m = inside ? mask.pixels()[offsetOf(mask, x, y) + 3] : 0;
            a = static_cast<uint8_t>((a * m + 127) / 255);
        }
}

void shadeRows(Image& layer, float y0, float y1, float gainTop, float gainBottom) {
    for (int y = 0; y < layer.height(); ++y) {
        // Rows are measured at their centres. From y0 = 10 to y1 = 20, row 14 has t = 0.45, so
        // gains of 1.2 and 0.8 give 1.02. An empty or reversed range uses gainTop throughout.
        const float t = y1 > y0 ? std::clamp((y + 0.5f - y0) / (y1 - y0), 0.f, 1.f) : 0.f;
        const float gain = gainTop + (gainBottom - gainTop) * t;
        for (int x = 0; x < layer.width(); ++x) {
            uint8_t* p = &layer.pixels()[offsetOf(layer, x, y)];
            if (p[3] == 0) continue;
            for (int i = 0; i < 3; ++i) p[i] = toByte(p[i] / 255.f * gain);
        }
    }
}

// The alpha in color is ignored, so callers that want it must apply it themselves, as polyline
// does when it composites.
void recolour(Image& layer, const glm::vec4& color) {
    const uint8_t r = toByte(color.x), g = toByte(color.y), b = toByte(color.z);
    std::vector<uint8_t>& px = layer.pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 3]) px[i] = r, px[i + 1] = g, px[i + 2] = b;
}

void polyline(Image& img, const std::vector<glm::vec2>& pts, float thickness, const glm::vec4& color, bool closed) {
    if (pts.size() < 2) return;
    // Segments drawn one by one would double the alpha where they overlap: draw them opaque into a
    // mask and blend the mask once.
    Image mask = layerLike(img);
    for (size_t i = 0; i + 1 < pts.size(); ++i) mask.line(pts[i], pts[i + 1], thickness, kWhite);
    if (closed) mask.line(pts.back(), pts.front(), thickness, kWhite);
    recolour(mask, color);
    // The mask was drawn in opaque white, so the colour's alpha enters just once, here as the
    // opacity.
    composite(img, mask, {0, 0}, color.w);
}

std::vector<glm::vec2> starPoints(glm::vec2 centre, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    // Fewer than two tips would not enclose an area; two tips give four corners.
    points = std::max(points, 2);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at half the tip spacing: five tips make ten corners, 36
        // degrees apart. Image y runs downwards, so the minus on the cosine puts corner 0 at the
        // top.
        const float a = 3.14159265f * static_cast<float>(i) / points;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back(centre + glm::vec2(std::sin(a), -std::cos(a)) * r);
    }
    return out;
}

std::vector<glm::vec2> placed(const std::vector<glm::vec2>& pts, glm::vec2 offset, float scale) {
    std::vector<glm::vec2> out;
    out.reserve(pts.size());
    // Scaling comes first, so a shape defined around (0, 0) ends up centred on offset.
    for (const glm::vec2& p : pts) out.push_back(p * scale + offset);
    return out;
}

void arrowHead(Image& img, glm::vec2 tip, glm::vec2 dir, float length, float width, const glm::vec4& color) {
    const float len = glm::length(dir);
    // A zero direction has no heading and cannot be normalised, so nothing is drawn.
    if (len <= 0.f) return;
    // For tip (10, 0), dir (2, 0), length 4 and width 6, the base centre is (6, 0) and the back
    // corners are (6, 3) and (6, -3).
    const glm::vec2 d = dir / len, side(-d.y, d.x);
    const glm::vec2 base = tip - d * length;
    img.fillPolygon({tip, base + side * (width * 0.5f), base - side * (width * 0.5f)}, color);
}

Rect textInk(Font& font, float px, std::string_view text) {
    const TextLayout layout = font.layout(text, px, Rect{0.f, 0.f, 1e5f, 1e5f});
    // The box starts inside out, so the first glyph with ink sets all four sides. If none has any,
    // x1 stays below x0 and an empty box is returned.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const GlyphQuad& q : layout.quads) {
        if (q.rect.empty()) continue;
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.right());
        y1 = std::max(y1, q.rect.bottom());
    }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect textAt(Image& img, Font& font, float px, std::string_view text, glm::vec2 centre, const glm::vec4& color) {
    const Rect ink = textInk(font, px, text);
    if (ink.empty()) return {};
    // The text is drawn from a whole-pixel origin, so the ink may sit up to half a pixel off
    // centre. Ink centred at (22, 15) and a wanted centre of (100, 50) give origin (78, 35).
    const glm::vec2 origin = glm::round(centre - ink.center());
    img.drawText(font, px, text, Rect{origin.x, origin.y, 1e5f, 1e5f}, color);
    return {origin.x + ink.x, origin.y + ink.y, ink.w, ink.h};
}

float fitText(Font& font, float maxPx, std::string_view text, float width, float height) {
    const Rect ink = textInk(font, maxPx, text);
    if (ink.empty()) return maxPx;
    // Ink is taken to scale in step with the font size. At 40 pixels, ink of 200 x 30 in a space
    // of 150 x 30 gives k = 0.75 and size 30; the cap of 1 keeps the text from growing past maxPx.
    const float k = std::min({1.f, width / ink.w, height / ink.h});
    // Rounding down errs towards fitting, but the floor of 1 pixel wins even where the text does
    // not fit.
    return std::max(1.f, std::floor(maxPx * k));
}

namespace {
Font* g_ownHeadlineFace = nullptr;  // set once the headline face is loaded
}  // namespace

Font& headlineFont() {
    static Font& font = []() -> Font& {
        static Font f;
        const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
        if (std::FILE* probe = std::fopen(path, "rb")) {
            std::fclose(probe);
            if (f.loadFile(path)) {
                g_ownHeadlineFace = &f;
                return f;
            }
        }
        // A face of its own even so: the title may be drawn off the game thread while the UI
        // measures its text in the bold face.
        f.loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        g_ownHeadlineFace = &f;
        return f;
    }();
    return font;
}

void releaseHeadlineGlyphs() {
    // Never loads a face only to empty it: most pictures draw no headline.
    if (g_ownHeadlineFace) g_ownHeadlineFace->dropGlyphs();
}

Image sheared(const Image& src, float slope, float pivotY) {
    Image out = layerLike(src);
    for (int y = 0; y < src.height(); ++y) {
        // With slope 0.2 and pivotY 100, row 89 shifts by 10.5 * 0.2 = 2.1, so each target takes
        // 90% of the pixel two to its left and 10% of the one three to its left.
        const float shift = (pivotY - (y + 0.5f)) * slope;
        // Rounding down, not towards zero, keeps frac within 0 to 1 for rows below the pivot too:
        // -0.3 splits into -1 and 0.7.
        const int whole = static_cast<int>(std::floor(shift));
        const float frac = shift - whole;
        for (int x = 0; x < src.width(); ++x) {
            // Premultiplied mix of the two source pixels this one straddles.
            const glm::vec4 a = colourAt(src, x - whole, y), b = colourAt(src, x - whole - 1, y);
            if (a.w <= 0.f && b.w <= 0.f) continue;
            // Weighting by alpha keeps the black stored in transparent pixels from darkening the
            // slanted edges.
            const glm::vec4 pa(glm::vec3(a) * a.w, a.w), pb(glm::vec3(b) * b.w, b.w);
            const glm::vec4 m = pa * (1.f - frac) + pb * frac;
            uint8_t* d = &out.pixels()[offsetOf(out, x, y)];
            for (int i = 0; i < 3; ++i) d[i] = toByte(m[i] / m.w);
            d[3] = toByte(m.w);
        }
    }
    return out;
}

// Made as a mutable object behind the const view: the bank marks its pictures draw-only.
std::shared_ptr<const Image> share(Image&& img) { return std::make_shared<Image>(std::move(img)); }

}  // namespace sp::art
