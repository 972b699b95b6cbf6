/*
 * Gives the plain ui builders the menu's look: bold text, skinned buttons with an optional click
 * sound, and shaded dialogs. A button binds its sound through clickFirst before its action. A
 * dialog comes back as two layers, so the caller fills the window and toggles the shade.
 */
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/FrontEndMenu_internal.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/SceneObject.h"

namespace sp::frontend_menu {

namespace pal = palette;
using ui::Place;

ui::Text& label(SceneObject& parent, const std::string& name, const Place& place, const std::string& text, float size,
                const vec4& colour) {
    ui::Text& t = ui::makeText(parent, name, place, text, size, colour);
    t.bold = true;
    return t;
}

void clickFirst(ui::Button& b, AudioSource& click) {
    Ref<AudioSource> source = &click;
    b.onClick.add([source] {
        // The clip is read at the press, so a clip changed later is the one heard.
        if (AudioSource* s = source.get()) s->playOneShot(s->clip);
    });
}

ui::ButtonParts button(SceneObject& parent, const std::string& name, const std::string& text, const Place& place,
                       const vec4& tint, AudioSource* click, std::function<void()> op, float fontSize) {
    ui::ButtonParts b = ui::makeButton(parent, name, text, place, tint, fontSize);
    b.image->sprite = gameSprite("button");
    b.label->bold = true;
    b.label->color = pal::kPaper;
    if (click) clickFirst(*b.button, *click);
    // An empty op is skipped, which lets the consent buttons be built first and bound later by
    // their owner.
    if (op) b.button->onClick.add(std::move(op));
    return b;
}

Modal modal(SceneObject& parent, const std::string& name, vec2 size) {
    // The window is made a child of the shade, so hiding the shade hides the whole dialog.
    ui::Image& shade = ui::makePanel(parent, name, Place::fill(), pal::alpha(pal::kSlate, 0.78f));
    ui::Image& window = ui::makePanel(shade.object(), "Window", Place::center(size), gameSprite("dialog"));
    return {&shade.object(), &window.object()};
}

}  // namespace sp::frontend_menu
