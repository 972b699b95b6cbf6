/*
 * Gives the plain ui builders the look shared by the shop screens: bold text, skinned buttons,
 * pictures, a coin counter and a dimmed backdrop. The counter is put together from the picture and
 * label helpers. Pieces meant only for show have raycastTarget turned off, so they do not take
 * presses from the controls around them.
 */
#include "content/scenes/FrontEndShopWidgets_internal.h"

#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "platform/engine/SceneObject.h"

namespace sp::frontend_shop {

namespace pal = palette;
using ui::Place;

ui::Text& label(SceneObject& parent, const std::string& name, const Place& place, const std::string& text, float size,
                const vec4& colour, ui::TextAnchor align) {
    ui::Text& t = ui::makeText(parent, name, place, text, size, colour, align);
    t.bold = true;
    return t;
}

ui::ButtonParts button(SceneObject& parent, const std::string& name, const std::string& text, const Place& place,
                       const vec4& tint, std::function<void()> op, float fontSize) {
    ui::ButtonParts b = ui::makeButton(parent, name, text, place, tint, fontSize);
    b.image->sprite = gameSprite("button");
    b.label->bold = true;
    b.label->color = pal::kPaper;
    // The op is bound without a test for empty and no sound is added, so callers must pass a
    // callable and see to any click themselves.
    b.button->onClick.add(std::move(op));
    return b;
}

ui::Image& picture(SceneObject& parent, const std::string& name, const Place& place, const char* sprite,
                   const vec4& colour) {
    ui::Image& img = ui::makePanel(parent, name, place, gameSprite(sprite), colour);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

ui::Text& coinCounter(SceneObject& parent, const std::string& textName) {
    ui::Image& box = ui::makePanel(parent, "CoinCounter", Place::at(vec2(1.f), vec2(230.f, 64.f), vec2(-20.f, -16.f)),
                                   gameSprite("panel"), vec4(1.f, 1.f, 1.f, 0.9f));
    box.raycastTarget = false;
    SceneObject& b = box.object();
    picture(b, "CoinIcon", Place::at(vec2(0.f, 0.5f), vec2(46.f), vec2(12.f, 0.f)), "coin");
    // Only the text is returned, for the owner to overwrite the starting 0. Right alignment keeps
    // the last digit in place as the number grows.
    return label(b, textName, Place::at(vec2(1.f, 0.5f), vec2(160.f, 50.f), vec2(-16.f, 0.f)), "0", 32.f, pal::kGold,
                 ui::TextAnchor::MiddleRight);
}

void dimmedTitle(SceneObject& parent) {
    // The order matters: the shade must follow the picture to darken it, and both must precede the
    // screen's own content.
    ui::makePanel(parent, "Backdrop", Place::fill(), gameSprite("title")).raycastTarget = false;
    ui::makePanel(parent, "Shade", Place::fill(), pal::alpha(pal::kSlate, 0.86f)).raycastTarget = false;
}

}  // namespace sp::frontend_shop
