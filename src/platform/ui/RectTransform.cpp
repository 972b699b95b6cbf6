/*
 * Stores an element's placement and answers questions about where it ends up. Nothing is cached:
 * each query asks frameOf for the current frame and converts points through it, so changed anchors
 * or sizes need no update call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace sp::ui {

void RectTransform::setAnchors(vec2 min, vec2 max, vec2 newPivot) {
    anchorMin = min;
    anchorMax = max;
    pivot = newPivot;
}

void RectTransform::stretch(vec2 lo, vec2 hi) {
    anchorMin = vec2(0.f);
    anchorMax = vec2(1.f);
    pivot = vec2(0.5f);
    // Insets shrink the rect; the pivot sits halfway between them.
    sizeDelta = -(lo + hi);
    // With lo (10, 20) and hi (30, 40) the rect becomes 40 narrower and 60 lower than its parent,
    // and its centre moves by (-10, -10).
    anchoredPosition = (lo - hi) * 0.5f;
}

vec2 RectTransform::size() const { return frameOf(object()).size; }

std::array<vec2, 4> RectTransform::worldCorners() const {
    const ElementFrame f = frameOf(object());
    return {f.toScreen({0.f, 0.f}), f.toScreen({0.f, f.size.y}), f.toScreen(f.size), f.toScreen({f.size.x, 0.f})};
}

Rect RectTransform::screenRect() const {
    const auto c = worldCorners();
    // Taking the extremes of all four corners keeps the box right when the element is rotated or
    // mirrored.
    vec2 lo = c[0], hi = c[0];
    for (const vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::rect() const {
    const float s = frameOf(object()).scale;
    const Rect r = screenRect();
    return {r.x / s, r.y / s, r.w / s, r.h / s};
}

vec2 RectTransform::screenCenter() const {
    const ElementFrame f = frameOf(object());
    return f.toScreen(f.size * 0.5f);
}

bool RectTransform::containsScreenPoint(vec2 px) const { return frameOf(object()).containsScreenPoint(px); }

std::optional<vec2> RectTransform::screenToLocal(vec2 px) const { return frameOf(object()).fromScreen(px); }

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

}  // namespace sp::ui
