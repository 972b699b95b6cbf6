#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerReceiver.h"

namespace sp::ui {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem* EventSystem::of(const Engine& engine) { return engine.system<EventSystem>(); }

std::optional<EventSystem::Hit> EventSystem::raycast(vec2 px) const {
    const App& app = engine_.app();
    // The far edges are outside: on a 1280 wide screen x = 1279 can hit and 1280 cannot. The
    // negated form also turns NaN away.
    if (!(px.x >= 0.f && px.y >= 0.f && px.x < static_cast<float>(app.screenWidth) &&
          px.y < static_cast<float>(app.screenHeight)))
        return std::nullopt;
    // Laid out afresh on each call, so the answer follows changes made by earlier handlers;
    // placed_ is a member just to reuse its storage.
    placed_.clear();
    layOutCanvases(sortedCanvases(engine_), placed_);
    // Walked backwards because later graphics are drawn on top.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        const PlacedGraphic& p = *it;
        if (!p.graphic->raycastTarget || !p.blocksRaycasts || !(p.alpha > 0.f)) continue;
        if (p.frame.containsScreenPoint(px)) return Hit{p.graphic, p.frame.canvas};
    }
    return std::nullopt;
}

Component* EventSystem::handlerFor(const Hit& hit) const {
    for (Transform* t = &hit.graphic->transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components())
            if (c->alive() && (c->steps() & kStepPointer) && c->isActiveAndEnabled()) return c.get();
        // Tested after the components, so those on the canvas's own object can still handle the
        // press, but nothing above it can.
        if (hit.canvas && &t->object() == &hit.canvas->object()) break;
    }
    return nullptr;
}

Component* EventSystem::pointerTargetAt(vec2 px) const {
    const std::optional<Hit> hit = raycast(px);
    return hit ? handlerFor(*hit) : nullptr;
}

EventSystem::Pointer* EventSystem::find(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

// Null does not mean the pointer is up: a press on bare screen or on a graphic without a handler
// is held with no target, and pointerHeld tells the two apart.
Component* EventSystem::pressTarget(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return p.target.get();
    return nullptr;
}

bool EventSystem::pointerHeld(int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

PointerEvent EventSystem::eventOf(const Pointer& p) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.pressCamera = p.camera;
    return e;
}

void EventSystem::press(int id, vec2 at) {
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = at;
    if (const std::optional<Hit> hit = raycast(at)) {
        // Set before eventOf is called below, so leavesPressToGame already sees the press camera.
        if (hit->canvas) p.camera = hit->canvas->camera.get();
        p.target = handlerFor(*hit);
        const Component* c = p.target.get();
        // A graphic without a handler still claims the press for the UI. A component that leaves
        // the press to the game still gets its own pointer calls.
        p.onUi = !(c && c->leavesPressToGame(eventOf(p)));
    }
    if (p.onUi) engine_.input().setPointerOnUi(id, true);
    // Stored before onPointerDown, so a handler that asks pressTarget or pointerHeld finds this
    // press.
    pointers_.push_back(p);
    if (Component* c = p.target.get()) {
        const PointerEvent e = eventOf(p);
        engine_.safeCall(c, "onPointerDown", [&] { c->onPointerDown(e); });
    }
}

void EventSystem::move(Pointer& p, vec2 at) {
    // Updated even when nobody receives the drag, since beginFrame compares against it to detect
    // movement.
    p.position = at;
    Component* c = p.target.get();
    auto* r = dynamic_cast<PointerReceiver*>(c);
    if (!r || !c->isActiveAndEnabled()) return;
    const PointerEvent e = eventOf(p);
    engine_.safeCall(c, "onPointerDrag", [&] { r->onPointerDrag(e); });
}

void EventSystem::release(int id, vec2 at, bool cancelled) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Works on a copy and removes the pointer first, so handlers see it as no longer held.
    Pointer p = *it;
    pointers_.erase(it);
    p.position = at;
    if (p.onUi) engine_.input().setPointerOnUi(id, false);
    Component* c = p.target.get();
    if (!c || !c->isActiveAndEnabled()) return;
    const PointerEvent e = eventOf(p);
    engine_.safeCall(c, "onPointerUp", [&] { c->onPointerUp(e); });
    // A cancelled press gets its onPointerUp, so the control can let go, but no click. The up
    // handler may also have removed the component, hence the alive test.
    if (cancelled || !c->alive()) return;
    auto* r = dynamic_cast<PointerReceiver*>(c);
    // Casts a new ray at the release point, so a click needs the same component to be in front
    // there: sliding off a button before letting go does not click it.
    if (r && pointerTargetAt(at) == c) engine_.safeCall(c, "onPointerClick", [&] { r->onPointerClick(e); });
}

void EventSystem::updateHover(vec2 mouse) {
    Component* now = pointerTargetAt(mouse);
    Component* before = hover_.get();
    if (now == before) return;
    hover_ = now;
    if (auto* r = dynamic_cast<PointerReceiver*>(before))
        engine_.safeCall(before, "onPointerExit", [&] { r->onPointerExit(); });
    if (auto* r = dynamic_cast<PointerReceiver*>(now))
        engine_.safeCall(now, "onPointerEnter", [&] { r->onPointerEnter(); });
}

void EventSystem::beginFrame() {
    Input& in = engine_.input();

    // The left mouse button.
    const vec2 mouse = in.mousePosition();
    if (in.hasPointer() || in.getMouseButtonDown(0)) mouseSeen_ = true;
    if (Pointer* p = find(-1); p && p->position != mouse) move(*p, mouse);
    if (in.getMouseButtonDown(0)) {
        release(-1, mouse, true);  // a press we never saw end
        press(-1, mouse);
    }
    if (in.getMouseButtonUp(0))
        release(-1, mouse, false);
    else if (!in.getMouseButton(0))
        release(-1, mouse, true);  // the button was let go without an event (focus lost)

    // Fingers, each on its own.
    std::vector<int> present;
    for (const Touch& t : in.touches()) {
        present.push_back(t.fingerId);
        Pointer* p = find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                release(t.fingerId, t.position, true);
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p && p->position != t.position) move(*p, t.position);
                break;
            case TouchPhase::Ended:
                if (!p) press(t.fingerId, t.position);  // down and up within one frame
                release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled: release(t.fingerId, t.position, true); break;
        }
    }
    std::vector<std::pair<int, vec2>> gone;
    for (const Pointer& p : pointers_)
        if (p.id >= 0 && std::find(present.begin(), present.end(), p.id) == present.end())
            gone.emplace_back(p.id, p.position);
    for (auto& [id, at] : gone) release(id, at, true);

    // Hit testing lays out every canvas: under a still mouse a change of layout is taken up within
    // a tenth of a second, which no one sees in a highlight, but a move or a press at once.
    if (!mouseSeen_) return;
    const double now = engine_.time().unscaledTime;
    if (mouse != hoverAt_ || in.getMouseButtonDown(0) || in.getMouseButtonUp(0) || !in.touches().empty() ||
        !(now - hoverCheckedAt_ < kHoverRecheck)) {
        hoverAt_ = mouse;
        hoverCheckedAt_ = now;
        updateHover(mouse);
    }
}

}  // namespace sp::ui
