#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiSystem.h"

namespace sp::ui {

// Solves the 2x2 system by Cramer's rule. With ax (2, 0), ay (0, 4) and o (10, 10), the point (14,
// 18) gives q (4, 8) and d 8, so the result is (2, 2).
std::optional<vec2> Affine2::unapply(vec2 p) const {
    const float d = det();
    // The negated comparison also turns a NaN determinant into an empty result.
    if (!(std::fabs(d) > 1e-12f)) return std::nullopt;
    const vec2 q = p - o;
    return vec2((q.x * ay.y - q.y * ay.x) / d, (ax.x * q.y - ax.y * q.x) / d);
}

bool ElementFrame::containsScreenPoint(vec2 px) const {
    if (!(size.x > 0.f) || !(size.y > 0.f)) return false;
    const std::optional<vec2> l = fromScreen(px);
    // Left and bottom edges count as inside, right and top edges do not, so a point on the border
    // between two touching elements belongs to just one of them.
    return l && l->x >= 0.f && l->y >= 0.f && l->x < size.x && l->y < size.y;
}

namespace {

// Rotation about Z of a transform's local rotation, radians, counter-clockwise with y up.
float zAngle(const quat& q) {
    // Turns the x axis and measures where it points in the XY plane; a tilt about X or Y has no
    // other effect on the layout.
    const vec3 x = q * vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

ElementFrame rootFrame(Canvas* canvas, Engine& engine) {
    ElementFrame f;
    f.canvas = canvas;
    if (canvas) {
        f.scale = canvas->scale();
        f.canvasSize = canvas->size();
    } else {
        const App& app = engine.app();
        f.canvasSize = glm::max(vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)),
                                vec2(1.f));
    }
    f.size = f.canvasSize;
    return f;
}

struct Walker {
    std::vector<PlacedGraphic>& out;
    const ElementFrame* root;
    std::vector<Graphic*> scratch;  // this object's graphics; emptied before the children are visited

    void visit(SceneObject& o, const Affine2& parent, vec2 parentSize, float alpha, bool blocks, bool isRoot) {
        if (!o.alive() || !o.activeInHierarchy()) return;
        Affine2 frame = parent;
        vec2 size = parentSize;
        bool placed = false;
        scratch.clear();
        for (const auto& c : o.components()) {
            if (c.get() == &o.transform() || !c->alive()) continue;
            auto* u = c->asUiComponent();
            if (!u) continue;
            switch (u->uiKind()) {
                case UiComponent::Kind::Canvas:
                    if (!isRoot) return;  // a root of its own
                    break;
                case UiComponent::Kind::Rect:
                    if (!isRoot && !placed)
                        frame = placeInParent(*static_cast<RectTransform*>(u), parent, parentSize, size);
                    placed = true;
                    break;
                case UiComponent::Kind::Group: {
                    const auto* g = static_cast<CanvasGroup*>(u);
                    if (!g->enabled()) break;
                    if (g->ignoreParentGroups) {
                        alpha = 1.f;
                        blocks = true;
                    }
                    alpha *= std::clamp(g->alpha, 0.f, 1.f);
                    blocks = blocks && g->blocksRaycasts;
                    break;
                }
                case UiComponent::Kind::Graphic:
                    if (u->enabled()) scratch.push_back(static_cast<Graphic*>(u));
                    break;
            }
        }
        for (Graphic* g : scratch) {
            PlacedGraphic p;
            p.graphic = g;
            p.frame = *root;
            p.frame.toCanvas = frame;
            p.frame.size = size;
            p.alpha = alpha;
            p.blocksRaycasts = blocks;
            out.push_back(p);
        }
        for (Transform* ch : o.transform().children()) visit(ch->object(), frame, size, alpha, blocks, false);
    }
};

}  // namespace

Affine2 placeInParent(const RectTransform& rt, const Affine2& parent, vec2 parentSize, vec2& size) {
    const vec2 lo = rt.anchorMin * parentSize, hi = rt.anchorMax * parentSize;
    size = hi - lo + rt.sizeDelta;
    const vec2 pivotAt = lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
    const Transform& t = rt.transform();
    vec2 ax(t.localScale().x, 0.f), ay(0.f, t.localScale().y);
    // Nearly every element is unrotated: no trigonometry for those.
    if (t.localRotation() != quat(1.f, 0.f, 0.f, 0.f)) {
        const float a = zAngle(t.localRotation());
        ax = vec2(std::cos(a), std::sin(a)) * t.localScale().x;
        ay = vec2(-std::sin(a), std::cos(a)) * t.localScale().y;
    }
    const Affine2 local{ax, ay, pivotAt - ax * (rt.pivot.x * size.x) - ay * (rt.pivot.y * size.y)};
    return parent * local;
}

UiParts uiPartsOf(const SceneObject& o) {
    UiParts parts;
    for (const auto& c : o.components()) {
        if (c.get() == &o.transform() || !c->alive()) continue;
        auto* u = c->asUiComponent();
        if (!u) continue;
        switch (u->uiKind()) {
            case UiComponent::Kind::Rect:
                if (!parts.rect) parts.rect = static_cast<RectTransform*>(u);
                break;
            case UiComponent::Kind::Group:
                if (!parts.group) parts.group = static_cast<CanvasGroup*>(u);
                break;
            case UiComponent::Kind::Canvas:
                if (!parts.canvas) parts.canvas = static_cast<Canvas*>(u);
                break;
            case UiComponent::Kind::Graphic: break;
        }
    }
    return parts;
}

ElementFrame frameOf(const SceneObject& object) {
    std::vector<const RectTransform*> chain;
    Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const UiParts parts = uiPartsOf(t->object());
        // The climb stops before the canvas object's own RectTransform is added, as rootFrame
        // already supplies that size.
        if (parts.canvas) {
            canvas = parts.canvas;
            break;
        }
        if (parts.rect) chain.push_back(parts.rect);
    }
    ElementFrame f = rootFrame(canvas, object.engine());
    // Outermost first, because each step needs the finished size of the one around it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        vec2 size;
        f.toCanvas = placeInParent(**it, f.toCanvas, f.size, size);
        f.size = size;
    }
    return f;
}

std::vector<Canvas*> sortedCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    if (const UiSystem* ui = engine.system<UiSystem>())
        out = ui->canvases();
    else
        for (Canvas* c : engine.findObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void layOutCanvases(const std::vector<Canvas*>& canvases, std::vector<PlacedGraphic>& out) {
    for (Canvas* c : canvases) {
        if (!c || !c->isActiveAndEnabled()) continue;
        const ElementFrame root = rootFrame(c, c->engine());
        Walker w{out, &root};
        w.visit(c->object(), root.toCanvas, root.size, 1.f, true, true);
    }
}

}  // namespace sp::ui
