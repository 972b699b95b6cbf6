#include "platform/kit/KitTouchControls.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/options/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sp {

// ---------------------------------------------------------------- stick

void KitTouchStick::onPointerDown(const PointerEvent& e) {
    if (held()) return;  // one finger steers
    pointer_ = e.pointerId;
    if (ui::RectTransform* b = base.get()) {
        // Bring the base under the thumb: its offset from home in canvas units (y up).
        b->anchoredPosition = vec2(0.f);
        // The reset to zero has to come before screenCenter() is read, so that the offset is
        // measured from home and not from where the base was last.
        const ui::Canvas* canvas = b->canvas();
        const float scale = canvas ? std::max(canvas->scale(), 1e-3f) : 1.f;
        const vec2 d = (e.position - b->screenCenter()) / scale;
        // A press 100 pixels right of and 50 below home at scale 2 gives d = (50, 25), so the base
        // moves to (50, -25).
        if (std::isfinite(d.x) && std::isfinite(d.y)) b->anchoredPosition = vec2(d.x, -d.y);
    }
    // With the base now under the finger a floating stick starts near zero; a fixed stick deflects
    // at once by the distance from its centre.
    follow(e.position);
}

void KitTouchStick::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e.position);
}

void KitTouchStick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) release();
}

void KitTouchStick::onDisable() { release(); }

void KitTouchStick::follow(vec2 screen) {
    const ui::RectTransform* rt = base ? base.get() : object().getComponent<ui::RectTransform>();
    if (!rt) return;
    const ui::Canvas* canvas = rt->canvas();
    const float scale = canvas ? canvas->scale() : 1.f;
    // The radius in pixels: 80 units at scale 2 make 160, so a finger 80 pixels to the right gives
    // 0.5.
    const float r = std::max(radius, 1.f) * scale;
    vec2 d = (screen - rt->screenCenter()) / r;
    // A scale of zero makes the division infinite or NaN; the stick then counts as centred, so no
    // such value reaches the axes.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) d = vec2(0.f);
    // Limits the length and not each axis, so a diagonal push is no stronger than a straight one.
    if (glm::length(d) > 1.f) d = glm::normalize(d);
    value_ = vec2(d.x, -d.y);  // screen y grows downwards; pushing up walks forward
    Input& in = engine().input();
    in.setVirtualAxis("Horizontal", value_.x);
    in.setVirtualAxis("Vertical", value_.y);
    if (ui::RectTransform* k = knob.get()) k->anchoredPosition = value_ * radius;
}

void KitTouchStick::release() {
    // Read first, because held() looks at pointer_, which the next line clears.
    const bool was = held();
    pointer_ = kNone;
    value_ = vec2(0.f);
    if (ui::RectTransform* k = knob.get()) k->anchoredPosition = vec2(0.f);
    if (ui::RectTransform* b = base.get()) b->anchoredPosition = vec2(0.f);
    // An idle stick leaves the axes alone, so disabling it does not wipe a value set by something
    // else.
    if (!was || !object().alive()) return;
    Input& in = engine().input();
    in.setVirtualAxis("Horizontal", 0.f);
    in.setVirtualAxis("Vertical", 0.f);
}

// ---------------------------------------------------------------- buttons

void KitTouchButton::set(bool on) {
    // Repeated calls with the same state stop here, which keeps queued presses and releases in
    // strict alternation.
    if (on == down_) return;
    down_ = on;
    if (button.empty()) {
        engine().reportOnce(concat("touchbutton:", object().name()),
                            concat("KitTouchButton '", object().name(), "' names no input button"));
    } else {
        InputEvent e{on ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp};
        e.name = button;
        engine().input().queue(e);
    }
    if (ui::Graphic* g = graphic.get()) g->setTint(on ? downTint : vec4(1.f));
}

void KitTouchButton::onPointerDown(const PointerEvent& e) {
    if (toggleOption) toggle = Settings(engine()).flag(*toggleOption);
    if (toggle) {
        set(!down_);
        return;
    }
    if (down_) return;
    pointer_ = e.pointerId;
    last_ = e.position;
    set(true);
}

void KitTouchButton::onPointerDrag(const PointerEvent& e) {
    // Negative ids belong to the mouse, which must not turn the view a second time from here.
    if (toggle || e.pointerId != pointer_ || e.pointerId < 0) return;
    const vec2 d = (e.position - last_) * Settings(engine()).look(LookDevice::Touch).x;
    last_ = e.position;
    if (KitLookInput* l = look.get()) l->addLook(d);
}

void KitTouchButton::onPointerUp(const PointerEvent& e) {
    if (toggle || e.pointerId != pointer_) return;
    set(false);
}

// This also releases a toggle that was left on, so its input button does not stay pressed.
void KitTouchButton::onDisable() { set(false); }

// ---------------------------------------------------------------- look pad

void KitTouchLookPad::onPointerDown(const PointerEvent& e) {
    if (dragging() || e.pointerId < 0) return;  // the mouse looks by itself
    pointer_ = e.pointerId;
    last_ = e.position;
}

void KitTouchLookPad::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    const vec2 d = (e.position - last_) * sensitivity * Settings(engine()).look(LookDevice::Touch).x;
    // Moving last_ along makes each event add only the movement since the one before.
    last_ = e.position;
    if (KitLookInput* l = look.get()) {
        l->horizontal += d.x;
        l->vertical += d.y;
    }
}

void KitTouchLookPad::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = kNone;
}

// ---------------------------------------------------------------- root

void KitTouchControls::setLookPadEnabled(bool on) {
    // The wish is kept even while the controls are hidden; show() applies it when they come back.
    lookPadOn_ = on;
    if (SceneObject* pad = lookPad.get()) pad->setActive(on && shown_);
}

void KitTouchControls::show(bool on) {
    // shown_ starts out true, so without first_ an opening show(true) would return before setting
    // either object's state.
    if (on == shown_ && !first_) return;
    first_ = false;
    shown_ = on;
    if (SceneObject* c = controls.get()) c->setActive(on);
    if (SceneObject* pad = lookPad.get()) pad->setActive(on && lookPadOn_);
}

void KitTouchControls::start() { update(); }

void KitTouchControls::lateUpdate() {
    const Settings options(engine());
    if (SceneObject* c = controls.get())
        if (auto* group = c->getComponent<ui::CanvasGroup>()) group->alpha = options.fraction(opt::kButtonOpacity);
    if (ui::RectTransform* zone = stickZone.get()) {
        // The thumb's lower side of the screen, clear of the pause corner.
        const bool left = options.flag(opt::kLeftHanded);
        zone->anchorMin = vec2(left ? 0.5f : 0.f, 0.f);
        zone->anchorMax = vec2(left ? 1.f : 0.5f, 0.8f);
        // With no size or offset of its own, the zone covers just what its anchors span.
        zone->sizeDelta = vec2(0.f);
        zone->anchoredPosition = vec2(0.f);
    }
}

void KitTouchControls::update() {
    Engine& e = engine();
    const bool touchScreen = alwaysShow || e.input().touchSupported() || e.app().isMobilePlatform();
    const KitPlayer* p = player.get();
    // An empty player reference counts as alive, so a scene without one still gets its controls.
    show(touchScreen && !(p && p->dead));
}

}  // namespace sp
