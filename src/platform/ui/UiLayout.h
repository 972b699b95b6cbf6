// Layout of canvas trees: each element's frame, and the flat list of graphics in draw order that
// rendering and hit testing share.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace sp {
class Engine;
class SceneObject;
}  // namespace sp

namespace sp::ui {

class Canvas;
class Graphic;
class RectTransform;

/// A 2D affine map p -> o + ax * p.x + ay * p.y.
struct Affine2 {
    vec2 ax{1.f, 0.f}, ay{0.f, 1.f}, o{0.f};

    vec2 apply(vec2 p) const { return o + ax * p.x + ay * p.y; }
    vec2 linear(vec2 v) const { return ax * v.x + ay * v.y; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& inner) const { return {linear(inner.ax), linear(inner.ay), apply(inner.o)}; }
    float det() const { return ax.x * ay.y - ax.y * ay.x; }
    /// The point that maps to p; empty when the map squashes everything to a line.
    std::optional<vec2> unapply(vec2 p) const;
};

/// Where an element is: its own units (origin at its rect's bottom-left, y up) mapped into its
/// canvas (origin bottom-left, y up, canvas units), and how the canvas maps to the screen.
struct ElementFrame {
    Affine2 toCanvas;
    vec2 size{0.f};  ///< own units
    Canvas* canvas = nullptr;
    vec2 canvasSize{0.f};  ///< canvas units
    float scale = 1.f;     ///< screen pixels per canvas unit

    /// A point of the element's own units in screen pixels (origin top-left, y down).
    vec2 toScreen(vec2 local) const {
        const vec2 c = toCanvas.apply(local);
        return {c.x * scale, (canvasSize.y - c.y) * scale};
    }
    /// A screen pixel in the element's own units.
    std::optional<vec2> fromScreen(vec2 px) const {
        return toCanvas.unapply({px.x / scale, canvasSize.y - px.y / scale});
    }
    bool containsScreenPoint(vec2 px) const;
};

/// The frame of an object: its RectTransform inside those of its ancestors up to the canvas
/// (objects without one pass their parent's rect through). Without a canvas the screen is the root.
ElementFrame frameOf(const SceneObject& object);

/// The frame of a RectTransform inside its parent's frame.
Affine2 placeInParent(const RectTransform& rt, const Affine2& parent, vec2 parentSize, vec2& size);

/// One graphic to draw or hit, in draw order.
struct PlacedGraphic {
    Graphic* graphic = nullptr;
    ElementFrame frame;
    float alpha = 1.f;           ///< product of the canvas groups above
    bool blocksRaycasts = true;  ///< every group above lets raycasts through
};

/// Enabled canvases on active objects, lowest sortOrder first (ties: the one enabled first).
std::vector<Canvas*> sortedCanvases(const Engine& engine);

/// Appends the enabled graphics of the canvases (given in draw order) to out, in draw order:
/// parents before children, earlier siblings before later ones. Inactive objects, disabled
/// graphics and canvases nested in a canvas (they are roots of their own) are left out.
void layOutCanvases(const std::vector<Canvas*>& canvases, std::vector<PlacedGraphic>& out);

}  // namespace sp::ui
