#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenElements.h"

namespace sp::ui {

namespace {

// Where a laid out graphic lands on the screen; shear from odd parent scales is dropped.
GraphicPlacement placementOf(const PlacedGraphic& p) {
    const ElementFrame& f = p.frame;
    GraphicPlacement g;
    g.center = f.toScreen(f.size * 0.5f);
    g.alpha = p.alpha;
    // Canvas y points up and screen y down, so the y parts change sign. An element turned 90
    // degrees counter-clockwise has ax (0, 1), which becomes (0, -1) and a rotation of -90.
    vec2 sx = vec2(f.toCanvas.ax.x, -f.toCanvas.ax.y) * f.scale;  // y down
    const vec2 sy = vec2(f.toCanvas.ay.x, -f.toCanvas.ay.y) * f.scale;
    g.mirrored = f.toCanvas.det() < 0.f;
    // Moves the flip out of the angle and into the flag: ax (-1, 0) with ay (0, 1) gives mirrored
    // and rotation 0, where the unturned axis would read as 180 degrees.
    if (g.mirrored) sx = -sx;
    g.size = {glm::length(sx) * f.size.x, glm::length(sy) * f.size.y};
    g.rotation = std::atan2(sx.y, sx.x) * kRad2Deg;
    g.unitScale = glm::length(sy);
    return g;
}

// Keeps the list in order of first registration, so ties of sortOrder and depth stay stable.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
    std::stable_sort(list.begin(), list.end(),
                     [](const Ref<T>& a, const Ref<T>& b) { return (a ? a->order() : 0) < (b ? b->order() : 0); });
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) add(*c);
    for (ScreenElement* e : engine.findObjectsOfType<ScreenElement>())
        if (e->isActiveAndEnabled()) add(*e);
}

UiSystem* UiSystem::of(const Engine& engine) { return engine.system<UiSystem>(); }

void UiSystem::add(Canvas& c) {
    // Zero means not numbered yet.
    if (!c.order_) c.order_ = nextOrder_++;
    addOnce(canvases_, c);
}

void UiSystem::remove(Canvas& c) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::add(ScreenElement& e) {
    if (!e.order_) e.order_ = nextOrder_++;
    addOnce(screen_, e);
}

void UiSystem::remove(ScreenElement& e) {
    std::erase_if(screen_, [&](const Ref<ScreenElement>& r) { return !r || r.get() == &e; });
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<ScreenElement*> UiSystem::screenElements() const {
    std::vector<ScreenElement*> out;
    for (const Ref<ScreenElement>& r : screen_)
        if (ScreenElement* e = r.get(); e && e->isActiveAndEnabled()) out.push_back(e);
    std::stable_sort(out.begin(), out.end(),
                     [](const ScreenElement* a, const ScreenElement* b) { return a->depth < b->depth; });
    return out;
}

void UiSystem::render() {
    const App& app = engine_.app();
    const vec2 screen = glm::max(vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)),
                                 vec2(1.f));
    canvas_.begin(screen, pixelScale_);
    overGui_.begin(screen, pixelScale_);
    built_ = !app.headless || buildWhenHeadless;
    if (!built_) return;

    placed_.clear();
    std::vector<Canvas*> canvases = sortedCanvases(engine_);
    // Canvases drawn over the immediate GUI take along every overlay above the screen elements (an
    // ad card, the portrait card), so sort order still holds: nothing under a card shows over it.
    const bool anyOverGui = std::any_of(canvases.begin(), canvases.end(),
                                        [](const Canvas* c) { return c->overImmediateGui; });
    auto drawnOverGui = [anyOverGui](const Canvas* c) {
        return c->overImmediateGui || (anyOverGui && c->sortOrder > kScreenElementSortOrder);
    };
    std::vector<Canvas*> overGui;
    std::copy_if(canvases.begin(), canvases.end(), std::back_inserter(overGui), drawnOverGui);
    std::erase_if(canvases, drawnOverGui);
    const auto over = std::find_if(canvases.begin(), canvases.end(),
                                   [](const Canvas* c) { return c->sortOrder > kScreenElementSortOrder; });
    const std::vector<Canvas*> overlays(over, canvases.end());
    canvases.erase(over, canvases.end());
    layOutCanvases(canvases, placed_);
    const size_t underScreenElements = placed_.size();
    layOutCanvases(overlays, placed_);
    auto drawPlaced = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const PlacedGraphic& p = placed_[i];
            if (!(p.alpha > 0.f) || !(p.frame.size.x > 0.f) || !(p.frame.size.y > 0.f)) continue;
            Graphic* g = p.graphic;
            engine_.safeCall(g, "draw", [&] { g->draw(canvas_, placementOf(p), textures_); });
        }
    };
    drawPlaced(0, underScreenElements);
    for (ScreenElement* e : screenElements()) engine_.safeCall(e, "draw", [&] { e->draw(canvas_, screen, textures_); });
    drawPlaced(underScreenElements, placed_.size());

    if (overGui.empty()) return;
    placed_.clear();
    layOutCanvases(overGui, placed_);
    for (const PlacedGraphic& p : placed_) {
        if (!(p.alpha > 0.f) || !(p.frame.size.x > 0.f) || !(p.frame.size.y > 0.f)) continue;
        Graphic* g = p.graphic;
        engine_.safeCall(g, "draw", [&] { g->draw(overGui_, placementOf(p), textures_); });
    }
}

}  // namespace sp::ui
