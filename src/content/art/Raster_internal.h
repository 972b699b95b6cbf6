// Layer operations the pictures are composed with, on top of Image's shape drawing: outlines by
// growing a layer's alpha, clipping and cutting with masks, text placed by its ink and polylines.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/Image.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sp::art {

/// A transparent layer the size of `like`.
Image layerLike(const Image& like);

/// A layer of `color` covering everything within `radius` pixels of the shapes in `src`.
Image grow(const Image& src, float radius, const glm::vec4& color);
/// Puts a `radius` pixel outline of `color` under the shapes already in `layer`.
void outline(Image& layer, float radius, const glm::vec4& color);
/// A soft shadow of the layer's shapes moved by offset, in `color`.
Image shadow(const Image& src, glm::vec2 offset, float spread, const glm::vec4& color);

/// Blends src over dst with its top-left corner at offset (whole pixels), scaled in alpha by opacity.
void composite(Image& dst, const Image& src, glm::ivec2 offset = {0, 0}, float opacity = 1.f);
/// Removes what `mask` covers from dst (dst alpha *= 1 - mask alpha).
void cutOut(Image& dst, const Image& mask);
/// Keeps only what `mask` covers (dst alpha *= mask alpha).
void clipTo(Image& dst, const Image& mask);
/// Multiplies colours by a gain running linearly from gainTop at row y0 to gainBottom at row y1.
void shadeRows(Image& layer, float y0, float y1, float gainTop, float gainBottom);
/// Replaces the colour of every pixel (alpha kept), e.g. to turn a mask into a coloured shape.
void recolour(Image& layer, const glm::vec4& color);

/// Connected segments with round joins.
void polyline(Image& img, const std::vector<glm::vec2>& pts, float thickness, const glm::vec4& color,
              bool closed = false);
/// Corners of a star: `points` tips at `outer`, notches at `inner`, the first tip straight up.
std::vector<glm::vec2> starPoints(glm::vec2 centre, float outer, float inner, int points = 5);
/// Points moved and scaled: p * scale + offset.
std::vector<glm::vec2> placed(const std::vector<glm::vec2>& pts, glm::vec2 offset, float scale);
/// An arrow head (filled triangle) at tip pointing along dir.
void arrowHead(Image& img, glm::vec2 tip, glm::vec2 dir, float length, float width, const glm::vec4& color);

/// The box the glyphs of text cover when laid out at the origin, in pixels.
Rect textInk(Font& font, float px, std::string_view text);
/// Draws text so its ink is centred on `centre`; returns the ink box it drew into.
Rect textAt(Image& img, Font& font, float px, std::string_view text, glm::vec2 centre, const glm::vec4& color);
/// The largest size up to maxPx at which text's ink fits in width x height pixels.
float fitText(Font& font, float maxPx, std::string_view text, float width, float height);

/// DejaVu Sans Condensed Bold for headlines (Font::bold() when it is not installed).
Font& headlineFont();
/// Lets go of the headline face's glyph pages once a picture is drawn (it draws nothing else); a
/// no-op where the face falls back to the UI's bold one.
void releaseHeadlineGlyphs();
/// Slants a layer like italic type: rows above `pivotY` move right by `slope` pixels per row.
Image sheared(const Image& src, float slope, float pivotY);

/// Hands a finished picture out as shared and immutable.
std::shared_ptr<const Image> share(Image&& img);

}  // namespace sp::art
