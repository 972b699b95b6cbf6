#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiSystem.h"

namespace sp::ui {

float Canvas::scaleFor(vec2 screen, vec2 reference) {
    if (!(reference.x > 0.f) || !(reference.y > 0.f)) reference = vec2(1280.f, 720.f);
    screen = glm::max(screen, vec2(1.f));
    // The smaller ratio keeps the whole reference area on screen: 1024x768 against 1280x720 gives
    // min(0.8, 1.07) = 0.8, so the canvas is 1280x960 units.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

vec2 Canvas::screenSize() const {
    const App& app = engine().app();
    return glm::max(vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)), vec2(1.f));
}

float Canvas::scale() const {
    if (!(referenceSize.x > 0.f) || !(referenceSize.y > 0.f))
        engine().reportOnce(concat("canvas-ref:", object().name()),
                            concat("ui: canvas '", object().name(),
                                   "' has a reference size that is not positive; using 1280x720"));
    return scaleFor(screenSize(), referenceSize);
}

vec2 Canvas::size() const { return screenSize() / scale(); }

float Canvas::unitsForMillimetres(float mm) const {
    // A phone's baseline density when the system does not say (headless runs among them).
    constexpr float kUnknownDpi = 160.f;
    const float dpi = engine().app().displayDpi > 0.f ? engine().app().displayDpi : kUnknownDpi;
    return mm / 25.4f * dpi / std::max(scale(), 1e-3f);
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->add(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::of(engine())) ui->remove(*this);
}

}  // namespace sp::ui
