// The settings screen: an overlay over whatever is showing (the main menu, a paused mission, the
// arena's pause menu), with a page per topic. Every control writes its option at once; Back (the
// button, Escape or the pad's B) closes it and hands control back to whoever opened it.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class Button;
}  // namespace ui

class SettingsScreen : public Component {
public:
    /// Builds the screen's objects and returns the root, which carries a SettingsScreen; set once by
    /// the app to the content's builder.
    static std::function<SceneObject&(Engine&)> builder;

    /// Opens the screen over the current scene; onBack runs when it closes. A screen already open
    /// is returned as it is. Null (logged) without a builder.
    static SettingsScreen* open(Engine& engine, std::function<void()> onBack = {});
    /// The open screen, if any.
    static SettingsScreen* current(Engine& engine);

    /// One object per page, shown one at a time.
    std::vector<Ref<SceneObject>> pages;
    /// The tab button of each page, in the same order.
    std::vector<Ref<ui::Button>> tabs;
    /// Covers the screen while the layout editor is open (Escape then closes only the editor).
    Ref<SceneObject> layoutEditor;

    void showPage(int index);
    int page() const { return page_; }
    /// Closes the screen; the opener's onBack runs.
    void Back();

    void start() override;
    /// Escape goes back.
    void update() override;

private:
    std::function<void()> onBack_;
    int page_ = 0;
    bool closing_ = false;
};

}  // namespace sp
