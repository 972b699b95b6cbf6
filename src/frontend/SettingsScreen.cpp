/*
 * Opens, pages and closes a single settings overlay. open has the builder make the objects and
 * keeps onBack until Back runs it. closing_ marks a screen already on its way out, so current no
 * longer returns it.
 */
#include "frontend/SettingsScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace sp {

std::function<SceneObject&(Engine&)> SettingsScreen::builder;

SettingsScreen* SettingsScreen::current(Engine& engine) {
    for (SettingsScreen* s : engine.findObjectsOfType<SettingsScreen>())
        if (!s->closing_) return s;
    return nullptr;
}

SettingsScreen* SettingsScreen::open(Engine& engine, std::function<void()> onBack) {
    // The screen already open keeps its first onBack; the one passed in here is dropped.
    if (SettingsScreen* s = current(engine)) return s;
    if (!builder) {
        engine.reportOnce("settings:builder", "settings screen: nothing builds it; it cannot open");
        return nullptr;
    }
    SceneObject& root = builder(engine);
    SettingsScreen* s = root.getComponent<SettingsScreen>();
    if (!s) {
        logError("settings screen: the built '", root.name(), "' has no SettingsScreen; removed");
        engine.destroy(root);
        return nullptr;
    }
    s->onBack_ = std::move(onBack);
    return s;
}

void SettingsScreen::start() { showPage(page_); }

void SettingsScreen::showPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    page_ = index;
    for (size_t i = 0; i < pages.size(); ++i)
        if (SceneObject* p = pages[i].get()) p->setActive(static_cast<int>(i) == index);
    // The shown page's tab is disabled, so only the other tabs can be pressed.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (ui::Button* t = tabs[i].get()) t->interactable = static_cast<int>(i) != index;
}

void SettingsScreen::update() {
    if (!engine().input().getButtonDown("Back")) return;
    // An open layout editor uses up the press, so leaving both takes two presses.
    if (SceneObject* ed = layoutEditor.get(); ed && ed->activeSelf()) {
        ed->setActive(false);
        return;
    }
    Back();
}

void SettingsScreen::Back() {
    if (closing_) return;
    // Set before the callback runs, so an onBack that calls open gets a new screen, and a second
    // Back does nothing.
    closing_ = true;
    engine().destroy(object());
    if (auto back = std::move(onBack_)) back();
}

}  // namespace sp
