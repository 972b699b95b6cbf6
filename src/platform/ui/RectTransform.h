// Where a UI element sits inside its parent's rect. Add it next to the object's Transform; the
// Transform's local scale (x, y) and rotation about Z apply on top of the rect.
#pragma once

#include <array>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiComponent.h"

namespace sp::ui {

class Canvas;

/// Anchors, pivot and anchoredPosition use y up, like most UI systems: anchor (0, 0) is the
/// bottom-left of the parent rect, (1, 1) its top-right, and a positive anchoredPosition.y moves
/// the element up. What this reports (rect, screenRect, corners, points) uses y down with the origin
/// at the top-left, like the screen. Layout is computed when asked, so it is right after a resize.
class RectTransform : public UiComponent {
public:
    Kind uiKind() const final { return Kind::Rect; }

    /// Normalised in the parent rect.
    vec2 anchorMin{0.5f};
    vec2 anchorMax{0.5f};
    /// Normalised in this rect: the point anchoredPosition places, and what scale and rotation turn about.
    vec2 pivot{0.5f};
    /// Canvas units from the anchors' reference point (between the anchors, at the pivot) to the pivot.
    vec2 anchoredPosition{0.f};
    /// Canvas units added to the distance between the anchors (the size when they meet).
    vec2 sizeDelta{100.f};

    /// Anchors and pivot at once, e.g. setAnchors({1, 1}, {1, 1}, {1, 1}) for the top-right corner.
    void setAnchors(vec2 min, vec2 max, vec2 newPivot);
    /// Fills the parent, inset by left/bottom (lo) and right/top (hi) canvas units.
    void stretch(vec2 lo = vec2(0.f), vec2 hi = vec2(0.f));

    /// The size of the rect in its own units, before any scale.
    vec2 size() const;
    /// Bounding box in canvas units (origin top-left, y down), after scale and rotation.
    Rect rect() const;
    /// Bounding box in screen pixels (origin top-left, y down).
    Rect screenRect() const;
    /// The corners in screen pixels: bottom-left, top-left, top-right, bottom-right of the rect.
    std::array<vec2, 4> worldCorners() const;
    /// The centre of the rect in screen pixels.
    vec2 screenCenter() const;
    /// True when the screen pixel lies inside the (possibly rotated) rect.
    bool containsScreenPoint(vec2 screenPx) const;
    /// A screen pixel in this rect's own units (origin at its bottom-left corner, y up); empty when
    /// the rect is scaled to nothing.
    std::optional<vec2> screenToLocal(vec2 screenPx) const;
    /// The canvas this element belongs to, or nullptr (then the screen is its parent rect).
    Canvas* canvas() const;
};

}  // namespace sp::ui
