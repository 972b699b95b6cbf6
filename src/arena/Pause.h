// The arena's pause: the "Pause" button freezes time, stops the look, hides weapons and HUD,
// blurs the view and shows "Continue" and "Menu".
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {

class Pause : public Component {
public:
    bool menu = false;
    /// Skin of the menu buttons.
    gui::Skin customSkin;
    /// Hidden while paused.
    Ref<SceneObject> weapons{"weapons"};
    Ref<SceneObject> gui{"gui"};

    /// Where the two buttons sit on a w x h screen.
    static Rect continueRect(int w, int h);
    static Rect menuRect(int w, int h);
    /// The settings button, under the other two and clear of them.
    static Rect settingsRect(int w, int h);
    /// Opens the settings over the paused arena; onBack runs when they close. Set by the app; while
    /// unset the menu has no settings button.
    static std::function<void(Engine&, std::function<void()> onBack)> openSettings;

    Pause();
    void menu_on();
    void menu_off();

    /// A fresh arena runs at full speed with the mouse held for the look.
    void start() override;
    void update() override;
    void onGUI() override;
    /// Leaving the app (focus lost, minimised, sent to the background) opens the menu, so the
    /// player comes back to a paused arena.
    void onApplicationPause(bool paused) override;

    /// Whether the desktop cursor is shown (the look has let go of the mouse).
    bool cursorShown() const { return cursorShown_; }

    /// Where button 0 (Continue), 1 (Menu) or 2 (Settings) is drawn: its hit rectangle, but for
    /// the overlap of the first two, which is split between them.
    static Rect drawnRect(int button, int w, int h);

private:
    /// The pad's step through the buttons this frame: -1 up, 1 down, 0 none.
    int padStep();
    int padFocus_ = 0;
    int padHeld_ = 0;
    float padRepeatIn_ = 0.f;
    void setCursor(bool shown);
    void setPaused(bool paused);
    /// menu_off without hiding the cursor.
    void restore();
    bool cursorShown_ = false;
};

}  // namespace sp
