#include "platform/kit/KitTouchLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/options/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sp {

// Built once and never changed, so the pointers that findTouchSlot() returns stay valid.
const std::vector<TouchSlot>& defaultTouchLayout() {
    // The thumbs' natural arcs at 16:9: the stick low left, fire low right with the others
    // around it, pause out of the way at the top.
    static const std::vector<TouchSlot> slots{
        {"stick", {0.14f, 0.76f}, vec2(220.f), false},   {"look", {0.75f, 0.5f}, {0.5f, 1.f}, true},
        {"fire", {0.895f, 0.77f}, vec2(150.f), false},   {"aim", {0.773f, 0.847f}, vec2(100.f), false},
        {"reload", {0.777f, 0.674f}, vec2(96.f), false}, {"grenade", {0.684f, 0.854f}, vec2(96.f), false},
        {"weapon", {0.684f, 0.674f}, vec2(96.f), false}, {"pause", {0.953f, 0.083f}, vec2(80.f), false, false},
        {"jump", {0.906f, 0.556f}, vec2(100.f), false},
    };
    return slots;
}

const TouchSlot* findTouchSlot(const std::string& name) {
    for (const TouchSlot& s : defaultTouchLayout())
        if (s.name == name) return &s;
    return nullptr;
}

vec2 mirrorIf(bool on, vec2 f) { return on ? vec2(1.f - f.x, f.y) : f; }

vec2 touchSlotCentre(const Settings& options, const TouchSlot& slot) {
    const vec2 placed = options.controlPosition(slot.name).value_or(slot.centre);
    // Mirroring comes after the lookup, so saved places are right-handed ones: x 0.14 shows at
    // 0.86 when mirrored.
    return mirrorIf(slot.mirrors && options.flag(opt::kLeftHanded), placed);
}

float touchButtonSide(Engine& engine, const Settings& options, float baseSize, float canvasScale) {
    const float dpi = engine.app().displayDpi > 0.f ? engine.app().displayDpi : kFallbackDpi;
    // At 320 dpi and scale 2 the minimum is 0.4 * 320 / 2 = 64 units, so a 96 unit button at half
    // size gets 64, not 48.
    const float minUnits = kMinTouchInches * dpi / std::max(canvasScale, 1e-3f);
    return std::max(baseSize * options.fraction(opt::kButtonSize), minUnits);
}

std::vector<vec2> shownTouchCentres(Engine& engine, const Settings& options, vec2 canvasUnits, float canvasScale) {
    const std::vector<TouchSlot>& slots = defaultTouchLayout();
    const size_t n = slots.size();
    const vec2 screen = glm::max(canvasUnits, vec2(1.f));
    const float dpi = engine.app().displayDpi > 0.f ? engine.app().displayDpi : kFallbackDpi;
    const float unitsPerMm = dpi / 25.4f / std::max(canvasScale, 1e-3f);
    // A little over 2 mm between plates, so rounding to pixels never closes a gap.
    const float gap = 2.1f * unitsPerMm, margin = 1.f * unitsPerMm;
    std::vector<vec2> at(n);
    std::vector<float> half(n, 0.f);
    std::vector<bool> solid(n, false), moves(n, false);
    for (size_t i = 0; i < n; ++i) {
        const TouchSlot& s = slots[i];
        at[i] = touchSlotCentre(options, s) * screen;
        // The stick floats to wherever the thumb lands, so it holds no place of its own.
        solid[i] = !s.area && s.name != "stick";
        if (!solid[i]) continue;
        half[i] = 0.5f * touchButtonSide(engine, options, s.size.x, canvasScale);
        moves[i] = s.name != "fire" && !options.controlPosition(s.name);
    }
    auto keepInside = [&](size_t i) {
        const vec2 lo(half[i] + margin), hi = screen - vec2(half[i] + margin);
        at[i] = glm::clamp(at[i], lo, glm::max(lo, hi));
    };
    // Pairs that touch are pushed apart along the axis that needs less, shared between the ones
    // free to move; the screen's edge holds them in. A handful of rounds settles nine controls.
    for (int round = 0; round < 64; ++round) {
        bool moved = false;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                if (!solid[i] || !solid[j] || (!moves[i] && !moves[j])) continue;
                const vec2 d = at[j] - at[i];
                const float need = half[i] + half[j] + gap;
                const vec2 short_ = vec2(need) - glm::abs(d);
                if (short_.x <= 0.f || short_.y <= 0.f) continue;
                const int axis = short_.x < short_.y ? 0 : 1;
                const float dir = d[axis] < 0.f ? -1.f : 1.f;
                const float push = short_[axis] + 0.01f;
                const float shareI = moves[i] ? (moves[j] ? 0.5f : 1.f) : 0.f;
                at[i][axis] -= dir * push * shareI;
                at[j][axis] += dir * push * (1.f - shareI);
                moved = true;
            }
        for (size_t i = 0; i < n; ++i)
            if (moves[i]) keepInside(i);
        if (!moved) break;
    }
    for (vec2& c : at) c /= screen;
    return at;
}

vec2 shownTouchCentre(Engine& engine, const Settings& options, const TouchSlot& slot, vec2 canvasUnits,
                      float canvasScale) {
    const std::vector<TouchSlot>& slots = defaultTouchLayout();
    const std::vector<vec2> at = shownTouchCentres(engine, options, canvasUnits, canvasScale);
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slot.name) return at[i];
    return touchSlotCentre(options, slot);
}

void KitTouchLayoutItem::lateUpdate() {
    const TouchSlot* slot = findTouchSlot(control);
    auto* rt = object().getComponent<ui::RectTransform>();
    if (!slot || !rt) {
        engine().reportOnce(concat("touchlayout:", object().name()),
                            concat("KitTouchLayoutItem on '", object().name(), "': no control '", control,
                                   "' or no canvas element; it stays where it was built"));
        return;
    }
    const ui::Canvas* canvas = rt->canvas();
    auto now = [&] {
        return Placed{engine().prefs().changeCount(),
                      engine().app().displayDpi,
                      canvas ? canvas->scale() : 1.f,
                      canvas ? canvas->size() : vec2(0.f),
                      control,
                      rt,
                      rt->anchorMin,
                      rt->anchorMax,
                      rt->sizeDelta,
                      rt->anchoredPosition,
                      rt->pivot};
    };
    if (placed_ && *placed_ == now()) return;
    const Settings options(engine());
    const vec2 c = slot->area || !canvas ? touchSlotCentre(options, *slot)
                                         : shownTouchCentre(engine(), options, *slot, canvas->size(), canvas->scale());
    // Canvas anchors have y up.
    const vec2 anchor(c.x, 1.f - c.y);
    if (slot->area) {
        const vec2 half = slot->size * 0.5f;
        rt->anchorMin = glm::clamp(anchor - half, vec2(0.f), vec2(1.f));
        rt->anchorMax = glm::clamp(anchor + half, vec2(0.f), vec2(1.f));
        rt->sizeDelta = vec2(0.f);
        rt->anchoredPosition = vec2(0.f);
    } else {
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = vec2(touchButtonSide(engine(), options, slot->size.x, canvas ? canvas->scale() : 1.f));
    }
    rt->pivot = vec2(0.5f);
    placed_ = now();
}

}  // namespace sp
