#include "dressing/ExampleScript.h"

#include <algorithm>
#include <cmath>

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

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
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
    // The renderer's material is its own copy already, so the texture goes on this surface only.
    if (MeshRenderer* r = rend.get())
        r->texture = noiseTex;
    else
        logWarning("ExampleScript on '", object().name(), "': no renderer; the texture is painted but not shown");
}

void ExampleScript::update() {
    if (!ready()) return;
    const int rows = std::min(pixHeight, 2);
    for (int y = 0; y < rows; ++y)
        std::fill_n(pix.begin() + static_cast<ptrdiff_t>(y) * pixWidth, pixWidth, kCyan);
    upload();
}

void ExampleScript::DoBlackColor() {
    if (!ready()) return;
    std::fill_n(pix.begin(), std::min<size_t>(static_cast<size_t>(pixHeight), pix.size()), kOpaqueBlack);
    upload();
}

void ExampleScript::upload() {
    // The buffer runs from the bottom row up; the picture is stored top row first.
    std::vector<uint8_t>& out = noiseTex->pixels();
    for (int y = 0; y < pixHeight; ++y) {
        const vec4* src = pix.data() + static_cast<size_t>(y) * pixWidth;
        uint8_t* dst = out.data() + static_cast<size_t>(pixHeight - 1 - y) * pixWidth * 4;
        for (int x = 0; x < pixWidth; ++x, dst += 4) {
            dst[0] = toByte(src[x].x);
            dst[1] = toByte(src[x].y);
            dst[2] = toByte(src[x].z);
            dst[3] = toByte(src[x].w);
        }
    }
    ++uploads_;
    if (RenderSystem* rs = RenderSystem::of(engine())) rs->refreshTexture(noiseTex);
}

}  // namespace sp
