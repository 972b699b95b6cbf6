#include "platform/ui/PadFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiBuilders.h"

namespace sp::ui {
namespace {

// Over every canvas, ad cards and the settings overlay included.
constexpr int kFrameSortOrder = 1 << 24;
constexpr float kFrameWidth = 5.f;  // canvas units
const vec4 kFrameColour(1.f, 0.78f, 0.2f, 1.f);
const char* const kEdges[] = {"Top", "Bottom", "Left", "Right"};

// Controls a press could reach now: active, interactable, and the front-most target at their centre.
std::vector<Selectable*> reachable(Engine& e) {
    std::vector<Selectable*> out;
    EventSystem* events = EventSystem::of(e);
    if (!events) return out;
    for (Selectable* s : e.findObjectsOfType<Selectable>()) {
        if (!s->isActiveAndEnabled() || !s->isInteractable()) continue;
        if (!dynamic_cast<Button*>(s) && !dynamic_cast<Slider*>(s)) continue;
        const auto* rt = s->object().getComponent<RectTransform>();
        if (!rt) continue;
        // Asking the event system for the target at the centre drops controls that are covered by
        // something else, such as a dialog in front of them.
        Component* hit = events->pointerTargetAt(rt->screenCenter());
        if (hit == s) out.push_back(s);
    }
    return out;
}

vec2 centreOf(const Selectable& s) {
    const auto* rt = s.object().getComponent<RectTransform>();
    return rt ? rt->screenCenter() : vec2(0.f);
}

}  // namespace

PadFocus::PadFocus(Engine& engine) : engine_(engine) {}

PadFocus* PadFocus::of(const Engine& engine) { return engine.system<PadFocus>(); }

void PadFocus::reportGuiFocus(const std::string& name, vec2 centre) {
    guiFocus_ = name;
    guiFocusAt_ = centre;
}

void PadFocus::prefer(Selectable* control) { preferred_ = control; }

void PadFocus::beginFrame() {
    guiFocus_.clear();
    Gamepad* pad = Gamepad::of(engine_);
    if (!pad || pad->playing() || !pad->inUse()) {
        show(false);
        return;
    }
    const std::vector<Selectable*> all = reachable(engine_);
    Selectable* f = focus_.get();
    const bool fresh = !f || std::find(all.begin(), all.end(), f) == all.end();
    if (fresh) {
        // Start from the preferred control, else the one nearest the middle of the screen.
        const vec2 mid = vec2(engine_.app().screenWidth, engine_.app().screenHeight) * 0.5f;
        float best = std::numeric_limits<float>::max();
        f = nullptr;
        for (Selectable* s : all) {
            if (s == preferred_.get()) {
                f = s;
                break;
            }
            if (const float d = glm::length(centreOf(*s) - mid); d < best) best = d, f = s;
        }
        focus_ = f;
    }

    vec2 dir(0.f);
    if (pad->button(PadButton::DpadUp)) dir.y -= 1.f;
    if (pad->button(PadButton::DpadDown)) dir.y += 1.f;
    if (pad->button(PadButton::DpadLeft)) dir.x -= 1.f;
    if (pad->button(PadButton::DpadRight)) dir.x += 1.f;
    const vec2 st = pad->stick(false);
    if (dir == vec2(0.f) && glm::length(st) > 0.5f)
        dir = std::fabs(st.x) > std::fabs(st.y) ? vec2(st.x > 0.f ? 1.f : -1.f, 0.f) : vec2(0.f, st.y > 0.f ? 1.f : -1.f);
    if (dir == vec2(0.f)) {
        heldDir_ = dir;
    } else if (dir != heldDir_ || (repeatIn_ -= engine_.time().unscaledDeltaTime) <= 0.f) {
        repeatIn_ = kRepeat;
        heldDir_ = dir;
        // The first press only shows where the focus is.
        if (!fresh) move(dir);
    }

    if (pad->buttonDown(PadButton::A))
        if (auto* b = dynamic_cast<Button*>(focus_.get())) b->click();
    show(focus_.get() != nullptr);
}

void PadFocus::move(vec2 dir) {
    Selectable* f = focus_.get();
    if (!f) return;
    if (auto* slider = dynamic_cast<Slider*>(f); slider && dir.y == 0.f) {
        // Twenty steps over the range, whole ones for a whole-number slider.
        float step = (slider->maxValue() - slider->minValue()) / 20.f;
        if (slider->wholeNumbers()) step = std::max(1.f, std::round(step));
        slider->setValue(slider->value() + dir.x * step);
        return;
    }
    // The nearest control in that direction, favouring ones in line with the focus.
    const vec2 from = centreOf(*f);
    Selectable* best = nullptr;
    Selectable* nearest = nullptr;  // anything that way at all, for a control far off to the side
    float bestScore = std::numeric_limits<float>::max(), nearestDistance = bestScore;
    for (Selectable* s : reachable(engine_)) {
        if (s == f) continue;
        const vec2 d = centreOf(*s) - from;
        const float along = glm::dot(d, dir);
        if (along <= 1.f) continue;
        if (const float l = glm::length(d); l < nearestDistance) nearestDistance = l, nearest = s;
        const float across = std::fabs(dir.x != 0.f ? d.y : d.x);
        if (across > along * 2.f) continue;
        const float score = along + across * 2.f;
        if (score < bestScore) bestScore = score, best = s;
    }
    if (!best) best = nearest;
    if (best) focus_ = best;
}

void PadFocus::show(bool on) {
    SceneObject* frame = frame_.get();
    if (!on) {
        if (frame) frame->setActive(false);
        return;
    }
    if (!frame) {
        Canvas& c = makeCanvas(engine_, "PadFocusFrame", kFrameSortOrder);
        for (const char* edge : kEdges) {
            Image& bar = makePanel(c.object(), edge, Place::at(vec2(0.f, 1.f), vec2(1.f)), kFrameColour);
            // The bars must not take the pointer, or one lying over a control's centre would make
            // reachable drop that control.
            bar.raycastTarget = false;
            // Keeps the children in the order of kEdges, which the placement loop below relies on.
            bar.transform().setAsLastSibling();
        }
        frame = &c.object();
        frame_ = frame;
    }
    frame->setActive(true);
    // focus_ is used unchecked here: beginFrame passes true only when it is set.
    const auto* rt = focus_->object().getComponent<RectTransform>();
    const auto* canvas = frame->getComponent<Canvas>();
    if (!rt || !canvas) return;
    const Rect r = rt->screenRect();
    // Converts screen pixels to the frame canvas's units; the lower bound avoids dividing by zero.
    const float k = 1.f / std::max(canvas->scale(), 1e-3f);
    const vec2 p(r.x * k, r.y * k), s(r.w * k, r.h * k);
    const float w = kFrameWidth;
    // Top-left anchored, so y runs down as negative positions.
    const vec4 place[] = {{p.x - w, p.y - w, s.x + 2 * w, w},
                          {p.x - w, p.y + s.y, s.x + 2 * w, w},
                          {p.x - w, p.y, w, s.y},
                          {p.x + s.x, p.y, w, s.y}};
    int i = 0;
    for (Transform* child : frame->transform().children()) {
        if (i >= 4) break;
        if (auto* bar = child->object().getComponent<RectTransform>()) {
            bar->pivot = vec2(0.f, 1.f);
            bar->anchoredPosition = vec2(place[i].x, -place[i].y);
            bar->sizeDelta = vec2(place[i].z, place[i].w);
        }
        ++i;
    }
}

}  // namespace sp::ui
