// Routes the mouse and every finger to canvas elements: presses, releases, drags, clicks and the
// mouse's hover.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/ui/UiLayout.h"

namespace sp::ui {

class Canvas;
class Graphic;

/// Each frame, after input was applied, the left mouse button (pointer -1) and each finger (its
/// finger id) are tracked separately. A press goes to the first component that handles pointer
/// presses (it overrides onPointerDown/onPointerUp), looking up the hierarchy from the front-most
/// raycast target under the point; the release goes to the same component wherever it happens, and
/// a release over the same component by the same pointer is also a click. A press that lands on
/// any raycast target is the UI's: the input marks it so the game (shots, look) never sees it.
class EventSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    explicit EventSystem(Engine& engine);

    static EventSystem* of(const Engine& engine);

    void beginFrame() override;

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    /// The front-most raycast target under a screen pixel: highest canvas sortOrder first, then
    /// later in draw order. Points off the screen hit nothing.
    std::optional<Hit> raycast(vec2 screenPx) const;
    /// The component a press at that pixel would go to, or nullptr.
    Component* pointerTargetAt(vec2 screenPx) const;

    /// The component that received the press of that pointer while it is held, or nullptr.
    Component* pressTarget(int pointerId) const;
    bool pointerHeld(int pointerId) const;
    /// The component under the mouse that gets hover calls, or nullptr. Found again when the mouse
    /// moves or presses, and every tenth of a second under a still one.
    Component* hovered() const { return hover_.get(); }

private:
    struct Pointer {
        int id = 0;
        vec2 position{0.f};
        vec2 pressPosition{0.f};
        Ref<Component> target;
        Ref<Component> camera;
        bool onUi = false;
    };

    void press(int id, vec2 at);
    void move(Pointer& p, vec2 at);
    void release(int id, vec2 at, bool cancelled);
    void updateHover(vec2 mouse);
    Pointer* find(int id);
    PointerEvent eventOf(const Pointer& p) const;
    Component* handlerFor(const Hit& hit) const;

    Engine& engine_;
    std::vector<Pointer> pointers_;
    Ref<Component> hover_;
    bool mouseSeen_ = false;
    static constexpr double kHoverRecheck = 0.1;  // seconds of real time
    vec2 hoverAt_{-1.f};
    double hoverCheckedAt_ = -1e9;
    mutable std::vector<PlacedGraphic> placed_;
};

}  // namespace sp::ui
