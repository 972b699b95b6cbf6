/*
 * Scales one screen text once, on its first frame. The authored values are stored before anything
 * is written, then divided by the reference-to-screen ratios; a missing text or a screen without
 * size leaves everything as authored.
 */
#include "dressing/Text_balance.h"

#include <cmath>

#include "dressing/gui_balance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScreenElements.h"

namespace sp {

void Text_balance::start() {
    ui::ScreenText* text = object().getComponent<ui::ScreenText>();
    if (!text) {
        logWarning("Text_balance on '", object().name(), "': no screen text to scale");
        return;
    }
    pos_X = text->pixelOffset.x;
    pos_Y = text->pixelOffset.y;
    // The element keeps a float size; the authored size is the whole number of pixels.
    textSize = static_cast<int>(text->fontSize);
    scrinWidth = static_cast<float>(engine().app().screenWidth);
    scrinHeight = static_cast<float>(engine().app().screenHeight);
    if (!(scrinWidth > 0.f) || !(scrinHeight > 0.f)) {
        logWarning("Text_balance on '", object().name(), "': screen is ", scrinWidth, "x", scrinHeight,
                   "; the text keeps its authored size");
        return;
    }
    // A ratio below 1 means a screen larger than the reference, so dividing by it enlarges: at
    // 2560 wide it is 0.5 and an offset of 100 becomes 200.
    BalansWidth = gui_balance::kReferenceWidth / scrinWidth;
    BalansHeight = gui_balance::kReferenceHeight / scrinHeight;
    text->pixelOffset.x = pos_X / BalansWidth;
    text->pixelOffset.y = pos_Y / BalansHeight;
    // The size is cut to a whole pixel: 13 on a screen 900 high is 13 / 0.8 = 16.25, so 16.
    text->fontSize = static_cast<float>(static_cast<int>(static_cast<float>(textSize) / BalansHeight));
}

}  // namespace sp
