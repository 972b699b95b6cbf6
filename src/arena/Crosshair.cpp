#include "arena/Crosshair.h"

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {

Rect Crosshair::centred(int w, int h, int tw, int th) {
    // The halving is integer division: a 64 pixel picture on a 1281 pixel screen starts at 608,
    // not 608.5.
    return Rect{static_cast<float>((w - tw) / 2), static_cast<float>((h - th) / 2), static_cast<float>(tw),
                static_cast<float>(th)};
}

void Crosshair::start() {
    const int tw = crosshairTexture ? crosshairTexture->width() : 0;
    const int th = crosshairTexture ? crosshairTexture->height() : 0;
    position = centred(engine().app().screenWidth, engine().app().screenHeight, tw, th);
}

void Crosshair::onGUI() { gui::drawTexture(position, crosshairTexture); }

}  // namespace sp
