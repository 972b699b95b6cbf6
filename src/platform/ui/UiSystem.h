// Builds the frame's 2D canvas from every canvas (lowest sortOrder first) and then the screen
// elements, and keeps track of which of them are enabled.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiLayout.h"

namespace sp::ui {

class Canvas;
class ScreenElement;

class UiSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Gui; }
    /// Canvases and screen elements already enabled in the engine join at once.
    explicit UiSystem(Engine& engine);

    static UiSystem* of(const Engine& engine);

    /// Builds canvas() for this frame, in screen pixels. Headless runs skip it unless
    /// buildWhenHeadless is set; layout and hit tests do not depend on it.
    void render() override;

    /// The UI of the last rendered frame, for Frame::canvas; valid until the next render().
    const Canvas2D& canvas() const { return canvas_; }
    /// The canvases that draw over the immediate GUI, built with canvas(); often empty.
    const Canvas2D& canvasOverGui() const { return overGui_; }
    /// Whether render() built canvas() this frame.
    bool built() const { return built_; }
    bool buildWhenHeadless = false;

    /// How graphics get their textures; without one, pictures draw as plain colour.
    void setTextureSource(TextureSource source) { textures_ = std::move(source); }
    /// Drawable pixels per screen pixel (high-DPI windows), so text is baked sharply.
    void setPixelScale(float scale) { pixelScale_ = scale > 0.f ? scale : 1.f; }

    /// Enabled canvases on active objects, in creation order (sortedCanvases() orders them).
    std::vector<Canvas*> canvases() const;
    /// Enabled screen elements, in draw order.
    std::vector<ScreenElement*> screenElements() const;

    // Membership, kept by the components' enable and disable steps.
    void add(Canvas& c);
    void remove(Canvas& c);
    void add(ScreenElement& e);
    void remove(ScreenElement& e);

private:
    Engine& engine_;
    Canvas2D canvas_;
    Canvas2D overGui_;
    bool built_ = false;
    float pixelScale_ = 1.f;
    TextureSource textures_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<ScreenElement>> screen_;
    uint64_t nextOrder_ = 1;
    std::vector<PlacedGraphic> placed_;
};

}  // namespace sp::ui
