#include "frontend/TouchLayoutEditor.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/KitTouchLayout.h"
#include "platform/options/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sp {

vec2 TouchLayoutHandle::fractionOf(vec2 screen) const {
    const App& app = engine().app();
    // The lower bound of 1 avoids dividing by a zero screen size.
    return screen / glm::max(vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)), vec2(1.f));
}

void TouchLayoutHandle::onPointerDown(const PointerEvent& e) {
    const TouchSlot* slot = findTouchSlot(control);
    if (dragging() || !slot) return;
    pointer_ = e.pointerId;
    // Held where it is shown, which on a small phone may be spread from its stored place.
    const Settings options(engine());
    const auto* rt = object().getComponent<ui::RectTransform>();
    const ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
    const vec2 shown = canvas && !slot->area ? shownTouchCentre(engine(), options, *slot, canvas->size(), canvas->scale())
                                             : touchSlotCentre(options, *slot);
    grab_ = fractionOf(e.position) - shown;
}

void TouchLayoutHandle::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    const vec2 shown = glm::clamp(fractionOf(e.position) - grab_, vec2(0.f), vec2(1.f));
    if (!std::isfinite(shown.x) || !std::isfinite(shown.y)) return;
    Settings options(engine());
    // Places are kept as for the right hand; the mirror is applied when shown.
    const TouchSlot* slot = findTouchSlot(control);
    options.setControlPosition(control, mirrorIf(slot && slot->mirrors && options.flag(opt::kLeftHanded), shown));
}

void TouchLayoutHandle::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = kNone;
}

void TouchLayoutEditor::Reset() { Settings(engine()).resetLayout(); }

}  // namespace sp
