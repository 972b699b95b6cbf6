#include "dressing/ExampleScript.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Image.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/render/scene/RenderSystem.h"

namespace sp {
namespace {
constexpr vec4 kCyan{0.f, 1.f, 1.f, 1.f};
constexpr vec4 kOpaqueBlack{0.f, 0.f, 0.f, 1.f};

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

void ExampleScript::start() {
    if (pixWidth <= 0 || pixHeight <= 0 || pixWidth > kMaxSide || pixHeight > kMaxSide) {
        logWarning("ExampleScript on '", object().name(), "': a texture of ", pixWidth, "x", pixHeight,
                   " cannot be painted (each side 1 to ", kMaxSide, "); it paints nothing");
        return;
    }
    rend = object().getComponent<MeshRenderer>();
    noiseTex = std::make_shared<Image>(pixWidth, pixHeight);
    pix.assign(static_cast<size_t>(pixWidth) * static_cast<size_t>(pixHeight), vec4(0.f));
    // Marks everything, so the first upload also writes the transparent pixels that no painter
    // touches.
    touched(0, pix.size());
    // The renderer's material is its own copy already, so the texture goes on this surface only.
    if (MeshRenderer* r = rend.get())
        r->texture = noiseTex;
    else
        logWarning("ExampleScript on '", object().name(), "': no renderer; the texture is painted but not shown");
}

void ExampleScript::update() {
    if (!ready()) return;
    const size_t n = static_cast<size_t>(std::min(pixHeight, 2)) * static_cast<size_t>(pixWidth);
    // The rows stay cyan from one frame to the next: only what was painted over needs filling in.
    for (size_t i = 0; i < n; ++i)
        if (pix[i] != kCyan) {
            pix[i] = kCyan;
            touched(i, i + 1);
        }
    if (dirtyFrom_ < dirtyTo_) upload();
}

// Counts entries, not rows: at 8 x 4 it blackens the left half of the bottom row. The next update
// paints rows 0 and 1 cyan again.
void ExampleScript::DoBlackColor() {
    if (!ready()) return;
    const size_t n = std::min<size_t>(static_cast<size_t>(pixHeight), pix.size());
    std::fill_n(pix.begin(), n, kOpaqueBlack);
    touched(0, n);
    upload();
}

void ExampleScript::touched(size_t from, size_t to) {
    if (from >= to) return;
    // An empty range must be replaced, not merged, or its zero start would stretch every later
    // range back to entry 0.
    if (dirtyFrom_ >= dirtyTo_) {
        dirtyFrom_ = from;
        dirtyTo_ = to;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, from);
        dirtyTo_ = std::max(dirtyTo_, to);
    }
}

void ExampleScript::upload() {
    // The buffer runs from the bottom row up; the picture is stored top row first.
    std::vector<uint8_t>& out = noiseTex->pixels();
    const auto w = static_cast<size_t>(pixWidth);
    for (size_t i = dirtyFrom_; i < dirtyTo_; ++i) {
        // At 8 x 4, entry 10 is x 2, y 1 from the bottom, so it lands in stored row 2 at byte 72.
        const size_t y = i / w, x = i % w;
        uint8_t* dst = out.data() + ((static_cast<size_t>(pixHeight) - 1 - y) * w + x) * 4;
        const vec4& c = pix[i];
        dst[0] = toByte(c.x);
        dst[1] = toByte(c.y);
        dst[2] = toByte(c.z);
        dst[3] = toByte(c.w);
    }
    dirtyFrom_ = dirtyTo_ = 0;
    ++uploads_;
    if (RenderSystem* rs = RenderSystem::of(engine())) rs->refreshTexture(noiseTex);
}

}  // namespace sp
