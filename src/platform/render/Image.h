// CPU RGBA8 pictures with anti-aliased drawing helpers; the game draws its icons into these.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class Font;
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// One pixel, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
    glm::vec4 toVec4() const { return glm::vec4(r, g, b, a) / 255.f; }
};

/// An RGBA8 picture, rows top to bottom. All drawing blends "over" with straight alpha; shape
/// coordinates are in pixels with pixel centres at +0.5, and edges are anti-aliased.
class Image {
public:
    Image() = default;
    /// A width x height picture filled with `fill`; sizes below 0 count as 0.
    Image(int width, int height, const glm::vec4& fill = kTransparent);
    /// Takes width x height RGBA bytes as they are (a decoded file, without a copy); bytes of the
    /// wrong count give an empty image.
    Image(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    /// Row-major RGBA bytes, top row first; empty once released (see releasePixels).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    /// The pixel at x, y; outside the image gives transparent black.
    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 c);
    /// Blends colour over the pixel with coverage in [0, 1]; outside the image is ignored.
    void blend(int x, int y, const glm::vec4& color, float coverage = 1.f);

    /// Replaces every pixel (no blending).
    void fill(const glm::vec4& color);
    void fillRect(const Rect& r, const glm::vec4& color);
    void fillRoundedRect(const Rect& r, float radius, const glm::vec4& color);
    /// Outline of a rounded rectangle; the stroke is centred on the rectangle's edge.
    void strokeRoundedRect(const Rect& r, float radius, float thickness, const glm::vec4& color);
    void fillCircle(glm::vec2 center, float radius, const glm::vec4& color);
    /// A ring whose stroke is centred on `radius`.
    void strokeCircle(glm::vec2 center, float radius, float thickness, const glm::vec4& color);
    /// Part of a ring: angles in degrees, clockwise from the top (12 o'clock), like a countdown.
    void arc(glm::vec2 center, float radius, float thickness, float startDeg, float sweepDeg, const glm::vec4& color,
             bool roundCaps = false);
    /// A pie slice, angles as for arc().
    void fillSector(glm::vec2 center, float radius, float startDeg, float sweepDeg, const glm::vec4& color);
    /// A line segment of the given thickness with round caps.
    void line(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color);
    /// A closed polygon (any winding; self-overlaps fill by even-odd).
    void fillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& color);
    /// Linear gradient across a rectangle: from c0 at the top (or left) to c1 at the bottom (or right).
    void fillGradient(const Rect& r, const glm::vec4& c0, const glm::vec4& c1, bool vertical = true);
    /// Radial gradient from `inner` at the centre to `outer` at `radius`, transparent beyond.
    void fillRadialGradient(glm::vec2 center, float radius, const glm::vec4& inner, const glm::vec4& outer);
    /// Draws another image scaled into dst (bilinear), multiplied by tint.
    void drawImage(const Image& src, const Rect& dst, const glm::vec4& tint = kWhite);
    /// Text inside a box; px is the em size in pixels. Returns the laid out text size.
    glm::vec2 drawText(Font& font, float px, std::string_view utf8, const Rect& box, const glm::vec4& color,
                       HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool wrap = false);

    /// Marks a finished picture that only the renderer reads: once it is on the GPU its pixels can
    /// go (the size stays, for layout). Only for pictures nothing draws into or reads back.
    void setDrawOnly() { drawOnly_ = true; }
    bool drawOnly() const { return drawOnly_; }
    /// Frees the pixels of a draw-only picture, keeping its size; at() reads transparent after.
    void releasePixels();
    /// Makes a picture's pixels again: width * height * 4 bytes, or empty when it cannot.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    /// Puts a draw-only picture's pixels away until a renderer needs them, from `source` (a stored
    /// copy, say): for pictures made ahead that may not be shown for a long time, or ever.
    void deferPixels(PixelSource source);
    /// The pixels, made again by the deferred source when they were put away (empty without one).
    std::vector<uint8_t> remakePixels() const;
    /// Whether the pixels are all there (false once released).
    bool hasPixels() const { return pixels_.size() == static_cast<size_t>(width_) * height_ * 4; }

    void flipVertical();
    /// Writes a PNG; false (and an error line) when the image is empty or the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    // Calls coverage(px, py) -> [0, 1] for pixel centres inside the clipped box and blends colour.
    template <class F>
    void shade(float x0, float y0, float x1, float y1, const glm::vec4& color, F&& coverage);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool drawOnly_ = false;
    PixelSource source_;
};

}  // namespace sp
