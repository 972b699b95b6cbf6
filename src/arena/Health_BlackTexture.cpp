#include "arena/Health_BlackTexture.h"

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {

void Health_BlackTexture::awake() { color_texture = std::make_shared<Image>(1, 1, vec4(0.f, 0.f, 0.f, 1.f)); }

void Health_BlackTexture::update() {
    // The alpha is copied before this update's step, so the screen shows the level reached by the
    // previous one.
    color_fill.w = transparency_fill;
    transparency_fill = clamp01(transparency_fill);
    transparency_fill += engine().time().deltaTime * change_speed;
}

void Health_BlackTexture::onGUI() {
    const vec4 before = gui::color();
    gui::setColor(color_fill);
    gui::drawTexture(Rect{0.f, 0.f, static_cast<float>(gui::screenWidth()), static_cast<float>(gui::screenHeight())},
                     color_texture);
    gui::setColor(before);
}

}  // namespace sp
