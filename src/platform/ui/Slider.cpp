/*
 * Keeps a slider's value inside its range and its fill and handle in step with it. Pointer
 * positions, normalised values and plain values all end in set, which constrains, stores, updates
 * the visuals and then notifies. Changing the range or the whole-number mode runs the current
 * value through set again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace sp::ui {

namespace {
// Searches depth first and returns the first match; an object with the right name but no
// RectTransform is passed over and its children are searched.
RectTransform* findRect(const Transform& t, const std::string& name) {
    for (Transform* ch : t.children()) {
        if (ch->object().name() == name)
            if (auto* rt = ch->object().getComponent<RectTransform>()) return rt;
        if (RectTransform* rt = findRect(*ch, name)) return rt;
    }
    return nullptr;
}
}  // namespace

void Slider::awake() {
    if (!fillRect) fillRect = findRect(transform(), "Fill");
    if (!handleRect) handleRect = findRect(transform(), "Handle");
    updateVisuals();
}

float Slider::constrain(float v) const {
    v = std::clamp(v, min_, max_);
    // Rounding can leave the range, so the result is clamped to the whole numbers inside it: in
    // 0.2..3.7, 3.7 rounds to 4 and becomes 3.
    return whole_ ? std::clamp(std::round(v), std::ceil(min_), std::floor(max_)) : v;
}

void Slider::setRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        logWarning("ui: slider '", object().name(), "' ignored a range that is not finite");
        return;
    }
    if (min > max) {
        logWarning("ui: slider '", object().name(), "' got a reversed range ", min, "..", max, "; swapped");
        std::swap(min, max);
    }
    min_ = min;
    max_ = max;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

// A range of zero width reports 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::setNormalizedValue(float t) { setValue(min_ + clamp01(t) * (max_ - min_)); }

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

bool Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) {
        logWarning("ui: slider '", object().name(), "' ignored a value that is not finite");
        return false;
    }
    const float next = constrain(v);
    // Compared after constraining, so a drag that stays on the same whole number does not notify.
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the value is the same, since a new range moves its position.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(concat("slider '", object().name(), "'"), value_);
    return changed;
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        // Only the x anchors follow the value; the vertical layout stays as it was set.
        f->anchorMin = vec2(0.f, f->anchorMin.y);
        f->anchorMax = vec2(t, f->anchorMax.y);
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = vec2(t, h->anchorMin.y);
        h->anchorMax = vec2(t, h->anchorMax.y);
    }
}

void Slider::setFromScreen(vec2 px) {
    const auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    const vec2 size = rt->size();
    const std::optional<vec2> local = rt->screenToLocal(px);
    if (!local || !(size.x > 0.f)) return;
    setNormalizedValue(local->x / size.x);
}

void Slider::onPointerDown(const PointerEvent& e) {
    // The first pointer keeps the slider until it is released; a second finger is ignored.
    if (!isInteractable() || dragging_ != kNone) return;
    dragging_ = e.pointerId;
    setFromScreen(e.position);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != dragging_ || !isInteractable()) return;
    setFromScreen(e.position);
}

void Slider::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == dragging_) dragging_ = kNone;
}

}  // namespace sp::ui
