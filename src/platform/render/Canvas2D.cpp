#include "platform/render/Canvas2D.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float kPi = 3.14159265358979f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Where a ray from the centre at a clock angle (degrees clockwise from the top) leaves the box.
glm::vec2 boxEdgeAt(float deg, glm::vec2 half) {
    const float r = deg * kPi / 180.f;
    const glm::vec2 d(std::sin(r), -std::cos(r));
    // A ray parallel to an axis never meets that pair of sides, so its distance is made huge and
    // min() picks the other. With half (50, 20), 90 degrees gives tx = 50 and the point (100, 20).
    const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return half + d * std::min(tx, ty);
}

}  // namespace

void Canvas2D::begin(glm::vec2 size, float pixelScale) {
    size_ = size;
    // text() divides by the scale, so zero and negative values fall back to 1.
    pixelScale_ = pixelScale > 0.f ? pixelScale : 1.f;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    if (!scissors_.empty()) logWarning("render: canvas scissor stack was not popped before begin()");
    scissors_.clear();
    quads_ = 0;
}

CanvasBatch& Canvas2D::batchFor(TextureHandle tex, const FontAtlasPage* page, const glm::vec2** whiteUv) {
    const bool clip = !scissors_.empty();
    const Rect clipRect = clip ? scissors_.back() : Rect{};
    if (whiteUv) *whiteUv = nullptr;
    if (!batches_.empty()) {
        CanvasBatch& b = batches_.back();
        const Rect& r = b.scissorRect;
        const bool sameClip = b.scissor == clip && (!clip || (r.x == clipRect.x && r.y == clipRect.y &&
                                                              r.w == clipRect.w && r.h == clipRect.h));
        if (sameClip) {
            if (b.texture == tex && b.fontPage == page) return b;
            const bool plain = !tex && !page;
            // Plain quads next to text share its batch through the page's white texel.
            if (plain && b.fontPage) {
                if (whiteUv) *whiteUv = &b.fontPage->whiteUv;
                return b;
            }
            if (page && !b.texture && !b.fontPage) {
                b.fontPage = page;
                for (size_t i = b.firstVertex; i < vertices_.size(); ++i) vertices_[i].uv = page->whiteUv;
                return b;
            }
        }
    }
    CanvasBatch b;
    b.texture = tex;
    b.fontPage = page;
    b.scissor = clip;
    b.scissorRect = clipRect;
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    b.firstVertex = static_cast<uint32_t>(vertices_.size());
    batches_.push_back(b);
    return batches_.back();
}

void Canvas2D::addQuadCorners(const glm::vec2 p[4], const glm::vec2 uv[4], const glm::vec4& color, TextureHandle tex,
                              const FontAtlasPage* page) {
    const glm::vec2* white = nullptr;
    CanvasBatch& b = batchFor(tex, page, &white);
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({p[i],
                             white ? *white : uv[i],
                             {toByte(color.x), toByte(color.y), toByte(color.z), toByte(color.w)}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    b.indexCount += 6;
    ++quads_;
}

// Draws local points, in pixels from the rectangle's top-left corner, as a fan around the first
// one. The outline must therefore be fully visible from that point, which is why the radial fill
// puts the centre first. The pivot is taken from the full rectangle, so a partly filled quad turns
// about the same spot as a full one.
void Canvas2D::polygon(const std::vector<glm::vec2>& local, const CanvasQuad& q) {
    if (local.size() < 3) return;
    const float rad = q.rotation * kPi / 180.f;
    const float c = std::cos(rad), s = std::sin(rad);
    const glm::vec2 origin(q.rect.x, q.rect.y), size(q.rect.w, q.rect.h);
    const glm::vec2 pivot = q.pivot * size;
    const glm::vec2* white = nullptr;
    CanvasBatch& b = batchFor(q.texture, nullptr, &white);
    const auto base = static_cast<uint32_t>(vertices_.size());
    const uint8_t col[4] = {toByte(q.color.x), toByte(q.color.y), toByte(q.color.z), toByte(q.color.w)};
    for (const glm::vec2& l : local) {
        const glm::vec2 d = l - pivot;
        // y points down, so this turns clockwise on screen for a positive angle.
        const glm::vec2 p = origin + pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        // UVs follow the position in the full rectangle, so a partial fill crops the texture
        // instead of squeezing it: x = 50 of 100 samples the middle of the UV area.
        const glm::vec2 t = size.x > 0.f && size.y > 0.f ? l / size : glm::vec2(0.f);
        const glm::vec2 uv = white ? *white : glm::vec2(q.uv.x + t.x * q.uv.w, q.uv.y + t.y * q.uv.h);
        vertices_.push_back({p, uv, {col[0], col[1], col[2], col[3]}});
    }
    for (uint32_t i = 1; i + 1 < local.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
        b.indexCount += 3;
    }
    ++quads_;
}

void Canvas2D::triangles(const CanvasVertex* v, size_t vertexCount, const uint32_t* idx, size_t indexCount,
                         TextureHandle texture) {
    if (!v || !idx || vertexCount == 0 || indexCount < 3) return;
    CanvasBatch& b = batchFor(texture, nullptr, nullptr);
    const auto base = static_cast<uint32_t>(vertices_.size());
    // Vertices are copied whole, even those that no kept triangle uses, so that base + idx stays
    // correct.
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    // One or two leftover indices are ignored: 7 indices make two triangles.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        // Indices past the vertices would read garbage on the GPU; drop such triangles.
        if (idx[i] >= vertexCount || idx[i + 1] >= vertexCount || idx[i + 2] >= vertexCount) continue;
        for (size_t k = 0; k < 3; ++k) indices_.push_back(base + idx[i + k]);
        b.indexCount += 3;
    }
}

void Canvas2D::append(const Canvas2D& other) {
    const auto vertexBase = static_cast<uint32_t>(vertices_.size());
    const auto indexBase = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (uint32_t i : other.indices_) indices_.push_back(i + vertexBase);
    for (CanvasBatch b : other.batches_) {
        b.firstIndex += indexBase;
        b.firstVertex += vertexBase;
        batches_.push_back(b);
    }
    quads_ += other.quads_;
}

void Canvas2D::rect(const Rect& r, const glm::vec4& color) {
    CanvasQuad q;
    q.rect = r;
    q.color = color;
    quad(q);
}

void Canvas2D::image(const Rect& r, TextureHandle texture, const glm::vec4& color, const Rect& uv) {
    CanvasQuad q;
    q.rect = r;
    q.texture = texture;
    q.color = color;
    q.uv = uv;
    quad(q);
}

void Canvas2D::quad(const CanvasQuad& q) {
    // Leaves before batchFor(), so a quad that shows nothing cannot split a batch.
    if (q.rect.empty() || q.color.w <= 0.f) return;
    const float amount = std::clamp(q.fillAmount, 0.f, 1.f);
    const float w = q.rect.w, h = q.rect.h;
    if (q.fill != FillMode::None && amount <= 0.f) return;
    std::vector<glm::vec2> local;
    switch (q.fill == FillMode::None || amount >= 1.f ? FillMode::None : q.fill) {
        case FillMode::None: local = {{0, 0}, {w, 0}, {w, h}, {0, h}}; break;
        case FillMode::Horizontal: {
            // With w = 200 and amount 0.25 this covers 0 to 50, or 150 to 200 when inverted.
            const float x0 = q.fillInvert ? w * (1.f - amount) : 0.f, x1 = q.fillInvert ? w : w * amount;
            local = {{x0, 0}, {x1, 0}, {x1, h}, {x0, h}};
            break;
        }
        case FillMode::Vertical: {
            // y points down, so growing from the bottom means starting at h * (1 - amount): 75 to
            // 100 for h = 100 and amount 0.25.
            const float y0 = q.fillInvert ? 0.f : h * (1.f - amount), y1 = q.fillInvert ? h * amount : h;
            local = {{0, y0}, {w, y0}, {w, y1}, {0, y1}};
            break;
        }
        case FillMode::Radial360: {
            const glm::vec2 half(w * 0.5f, h * 0.5f);
            const float sign = q.fillInvert ? -1.f : 1.f;
            const float end = amount * 360.f;
            // The corner angles depend on the shape: 45 degrees for a square, about 63.4 for 200 x
            // 100. The other three follow by symmetry and must be visited in rising order to keep
            // the fan from folding over.
            const float a = std::atan2(half.x, half.y) * 180.f / kPi;  // clock angle of the top-right corner
            local.push_back(half);
            local.push_back(boxEdgeAt(0.f, half));
            for (float corner : {a, 180.f - a, 180.f + a, 360.f - a})
                if (corner < end) local.push_back(boxEdgeAt(sign * corner, half));
            // The sweep ends on the box edge. Half of a square has end = 180, so the corners at 45
            // and 135 are included and the fan has five points and three triangles.
            local.push_back(boxEdgeAt(sign * end, half));
            break;
        }
    }
    polygon(local, q);
}

void Canvas2D::nineSlice(const Rect& r, TextureHandle texture, glm::vec2 texSize, const glm::vec4& borders,
                         const glm::vec4& color, float scale) {
    if (r.empty() || texSize.x <= 0.f || texSize.y <= 0.f) return;
    // Borders in canvas pixels, shrunk together when the rectangle is smaller than both of them.
    float l = borders.x * scale, t = borders.y * scale, rr = borders.z * scale, b = borders.w * scale;
    if (l + rr > r.w) {
        const float k = r.w / (l + rr);
        l *= k, rr *= k;
    }
    if (t + b > r.h) {
        const float k = r.h / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.right() - rr, r.right()};
    const float ys[4] = {r.y, r.y + t, r.bottom() - b, r.bottom()};
    const float us[4] = {0.f, borders.x / texSize.x, 1.f - borders.z / texSize.x, 1.f};
    const float vs[4] = {0.f, borders.y / texSize.y, 1.f - borders.w / texSize.y, 1.f};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (xs[ix + 1] - xs[ix] <= 0.f || ys[iy + 1] - ys[iy] <= 0.f) continue;
            const glm::vec2 p[4] = {
                {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix], ys[iy + 1]}};
            const glm::vec2 uv[4] = {
                {us[ix], vs[iy]}, {us[ix + 1], vs[iy]}, {us[ix + 1], vs[iy + 1]}, {us[ix], vs[iy + 1]}};
            addQuadCorners(p, uv, color, texture, nullptr);
        }
}

glm::vec2 Canvas2D::text(Font& font, float px, std::string_view utf8, const Rect& box, const glm::vec4& color, HAlign h,
                         VAlign v, bool wrap) {
    if (utf8.empty() || color.w <= 0.f) return {0.f, 0.f};
    const float k = pixelScale_;
    const Rect scaled{box.x * k, box.y * k, box.w * k, box.h * k};
    const TextLayout layout = font.layout(utf8, px * k, scaled, h, v, wrap);
    for (const GlyphQuad& g : layout.quads) {
        const Rect r{g.rect.x / k, g.rect.y / k, g.rect.w / k, g.rect.h / k};
        const glm::vec2 p[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
        const glm::vec2 uv[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
        addQuadCorners(p, uv, color, TextureHandle{}, g.page);
    }
    return {layout.bounds.w / k, layout.bounds.h / k};
}

void Canvas2D::pushScissor(const Rect& r) { scissors_.push_back(scissors_.empty() ? r : scissors_.back().intersect(r)); }

void Canvas2D::popScissor() {
    if (scissors_.empty()) {
        logWarning("render: canvas popScissor() without a matching push");
        return;
    }
    scissors_.pop_back();
}

}  // namespace sp
