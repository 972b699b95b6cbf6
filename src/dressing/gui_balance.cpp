/*
 * Scales a screen texture's inset in two steps: start stores the authored inset and the screen
 * ratios, and Balans writes the scaled values to the element. The reference size declared with
 * this class also serves the text scaling.
 */
#include "dressing/gui_balance.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScreenElements.h"

namespace sp {

void gui_balance::start() {
    ui::ScreenTexture* tex = object().getComponent<ui::ScreenTexture>();
    if (!tex) {
        logWarning("gui_balance on '", object().name(), "': no screen texture to scale");
        return;
    }
    posX = tex->pixelInset.x;
    posY = tex->pixelInset.y;
    shirina = tex->pixelInset.w;
    vysota = tex->pixelInset.h;
    scrinWidth = static_cast<float>(engine().app().screenWidth);
    scrinHeight = static_cast<float>(engine().app().screenHeight);
    // A screen of no size (a minimised window) would divide by zero; the authored inset stays.
    if (!(scrinWidth > 0.f) || !(scrinHeight > 0.f)) {
        logWarning("gui_balance on '", object().name(), "': screen is ", scrinWidth, "x", scrinHeight,
                   "; the element keeps its authored size");
        // Zero marks the ratios as unusable, which makes a later Balans call return without
        // touching the element.
        scrinBalansWidth = scrinBalansHeight = 0.f;
        return;
    }
    scrinBalansWidth = kReferenceWidth / scrinWidth;
    scrinBalansHeight = kReferenceHeight / scrinHeight;
    Balans();
}

// Works from the stored inset, not from the element's current one, so repeated calls give the same
// result instead of scaling twice. On a 2560x1440 screen both ratios are 0.5, and a 100x40 element
// becomes 200x80.
void gui_balance::Balans() {
    ui::ScreenTexture* tex = object().getComponent<ui::ScreenTexture>();
    if (!tex) return;
    if (!(scrinBalansWidth > 0.f) || !(scrinBalansHeight > 0.f) || !std::isfinite(scrinBalansWidth) ||
        !std::isfinite(scrinBalansHeight))
        return;
    tex->pixelInset.x = posX / scrinBalansWidth;
    tex->pixelInset.y = posY / scrinBalansHeight;
    tex->pixelInset.w = shirina / scrinBalansWidth;
    tex->pixelInset.h = vysota / scrinBalansHeight;
}

}  // namespace sp
