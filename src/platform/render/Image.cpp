#include "platform/render/Image.h"

#include "platform/engine/Log.h"
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sp {

namespace {
// Rounding rather than truncating lets a byte survive the trip through byte / 255 and back, so
// repeated blending does not drift downwards.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

Image::Image(int width, int height, const glm::vec4& fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // The cast comes first so that the whole product is worked out in size_t rather than int.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    fill(fillColor);
}

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
    // The size members are still 0 here, so a rejected buffer leaves a picture that reports
    // empty() instead of a size with no bytes behind it.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

void Image::releasePixels() {
    if (!drawOnly_) return;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
}

void Image::deferPixels(PixelSource source) {
    // Without a source the pixels stay, since they could not be made again.
    if (!drawOnly_ || !source) return;
    source_ = std::move(source);
    releasePixels();
}

// Returns a copy when the pixels are present, otherwise runs the source, and does so again on each
// call. A result of the wrong length becomes empty, so callers need only that one check.
std::vector<uint8_t> Image::remakePixels() const {
    if (hasPixels()) return pixels_;
    std::vector<uint8_t> again = source_ ? source_() : std::vector<uint8_t>();
    if (again.size() != static_cast<size_t>(width_) * height_ * 4) again.clear();
    return again;
}

Rgba8 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {};
    // Rows are packed without padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Composites "over" with straight alpha: colours are weighted by their alphas, then divided by the
// resulting alpha. Half-transparent white on opaque black gives sa 0.5, keep 0.5 and outA 1, so
// each channel becomes 128. On a fully transparent pixel keep is 0 and the new colour goes in
// unchanged.
void Image::blend(int x, int y, const glm::vec4& color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float sa = std::clamp(color.w * coverage, 0.f, 1.f);
    // Also protects the division below: past this point outA is at least sa, which is above 0.
    if (sa <= 0.f) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float da = p[3] / 255.f;
    const float outA = sa + da * (1.f - sa);
    const float keep = da * (1.f - sa);
    for (int i = 0; i < 3; ++i) p[i] = toByte((color[i] * sa + p[i] / 255.f * keep) / outA);
    p[3] = toByte(outA);
}

void Image::fill(const glm::vec4& color) {
    const Rgba8 c{toByte(color.x), toByte(color.y), toByte(color.z), toByte(color.w)};
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b, pixels_[i + 3] = c.a;
    }
}

void Image::drawImage(const Image& src, const Rect& dst, const glm::vec4& tint) {
    if (src.empty() || dst.empty()) return;
    // Bilinear on premultiplied texels so transparent neighbours do not darken edges.
    auto texel = [&](int x, int y) {
        // Taps beyond the border repeat the edge texel; at() alone would return transparent black
        // and fade the rim.
        const Rgba8 c = src.at(std::clamp(x, 0, src.width_ - 1), std::clamp(y, 0, src.height_ - 1));
        const float a = c.a / 255.f;
        return glm::vec4(c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a);
    };
    // Only the loop is clipped to this picture; source positions still come from the full dst, so
    // a picture hanging over the edge is cut off rather than squeezed.
    const int x0 = std::max(0, static_cast<int>(std::floor(dst.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dst.y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(dst.right())));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(dst.bottom())));
    for (int y = y0; y < y1; ++y) {
        const float cy = y + 0.5f;
        // Coverage falls off over one pixel at each edge: with dst.y = 10.25, row 10 has its
        // centre at 10.5 and gets 0.25 + 0.5 = 0.75.
        const float covY = std::clamp(std::min(cy - dst.y, dst.bottom() - cy) + 0.5f, 0.f, 1.f);
        const float v = (cy - dst.y) / dst.h * src.height_ - 0.5f;
        // Texel centres lie at whole numbers here, so v can be negative: 4 source rows drawn 8
        // high give -0.25 for the first row. floor makes that -1 with fy 0.75, where a plain cast
        // would give 0 and a negative weight.
        const int iy = static_cast<int>(std::floor(v));
        const float fy = v - iy;
        for (int x = x0; x < x1; ++x) {
            const float cx = x + 0.5f;
            const float cov = covY * std::clamp(std::min(cx - dst.x, dst.right() - cx) + 0.5f, 0.f, 1.f);
            const float u = (cx - dst.x) / dst.w * src.width_ - 0.5f;
            const int ix = static_cast<int>(std::floor(u));
            const float fx = u - ix;
            const glm::vec4 top = glm::mix(texel(ix, iy), texel(ix + 1, iy), fx);
            const glm::vec4 bot = glm::mix(texel(ix, iy + 1), texel(ix + 1, iy + 1), fx);
            glm::vec4 c = glm::mix(top, bot, fy) * tint;
            if (c.w <= 0.f) continue;
            blend(x, y, glm::vec4(glm::vec3(c) / c.w, c.w), cov);
        }
    }
}

glm::vec2 Image::drawText(Font& font, float px, std::string_view utf8, const Rect& box, const glm::vec4& color, HAlign h,
                          VAlign v, bool wrap) {
    const TextLayout layout = font.layout(utf8, px, box, h, v, wrap);
    for (const GlyphQuad& q : layout.quads) {
        const FontAtlasPage& page = *q.page;
        // Glyphs are baked at the layout size, so each covers its bitmap one to one (maybe scaled a bit).
        const float sx = q.srcW / std::max(q.rect.w, 1e-3f), sy = q.srcH / std::max(q.rect.h, 1e-3f);
        const int x0 = static_cast<int>(std::floor(q.rect.x)), y0 = static_cast<int>(std::floor(q.rect.y));
        const int x1 = static_cast<int>(std::ceil(q.rect.right())), y1 = static_cast<int>(std::ceil(q.rect.bottom()));
        for (int y = y0; y < y1; ++y) {
            const int gy = q.srcY + std::clamp(static_cast<int>((y + 0.5f - q.rect.y) * sy), 0, q.srcH - 1);
            for (int x = x0; x < x1; ++x) {
                const int gx = q.srcX + std::clamp(static_cast<int>((x + 0.5f - q.rect.x) * sx), 0, q.srcW - 1);
                const uint8_t cov = page.coverage[static_cast<size_t>(gy) * page.width + gx];
                if (cov) blend(x, y, color, cov / 255.f);
            }
        }
    }
    return layout.bounds.empty() ? glm::vec2(0.f) : glm::vec2(layout.bounds.w, layout.bounds.h);
}

void Image::flipVertical() {
    const size_t row = static_cast<size_t>(width_) * 4;
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays. Going on
    // would swap them all back.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + y * row, pixels_.begin() + (y + 1) * row,
                         pixels_.begin() + (height_ - 1 - y) * row);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logError("render: cannot save an empty image to ", path);
        return false;
    }
    // The last argument is the row stride in bytes, equal to the packed row length.
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        logError("render: could not write PNG ", path);
        return false;
    }
    return true;
}

}  // namespace sp
