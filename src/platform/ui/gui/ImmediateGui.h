// The immediate-mode GUI, over Dear ImGui: components draw in their onGUI step with the calls in
// namespace gui (screen pixels, origin top-left). The same library draws the developer overlay (F1).
// Headless runs the whole GUI too, so its buttons answer driven mouse and touch input.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

struct ImGuiContext;

namespace sp {

class Engine;

namespace gui {

/// The look of GUI buttons and labels.
struct Skin {
    vec4 button{0.16f, 0.2f, 0.26f, 0.85f};
    vec4 buttonHovered{0.24f, 0.3f, 0.38f, 0.9f};
    vec4 buttonActive{0.9f, 0.62f, 0.15f, 1.f};
    vec4 text{1.f, 1.f, 1.f, 1.f};
    float rounding = 6.f;
};

/// Draws a picture stretched into a pixel rectangle, tinted by the GUI colour.
void drawTexture(const Rect& pixels, const std::shared_ptr<const Image>& picture);
/// A button in a pixel rectangle; true on the frame it is clicked (pressed and released on it).
bool button(const Rect& pixels, const std::string& label);
/// A button that answers in `hit` but is drawn in `drawn` (buttons whose hit areas overlap can be
/// drawn apart); `focused` draws the pad's focus frame round it.
bool button(const Rect& hit, const Rect& drawn, const std::string& label, bool focused);
/// The pad's focus frame, drawn just outside a pixel rectangle.
void focusFrame(const Rect& pixels);
/// Text in a pixel rectangle (left and top aligned).
void label(const Rect& pixels, const std::string& text);
/// One line of text centred in a pixel rectangle, pixelSize high (the GUI font scaled).
void caption(const Rect& pixels, const std::string& text, float pixelSize);
/// Multiplies everything drawn after it (alpha too) until changed.
void setColor(const vec4& color);
vec4 color();
void setSkin(const Skin& skin);
const Skin& skin();
int screenWidth();
int screenHeight();

}  // namespace gui

class ImmediateGui : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Gui; }
    explicit ImmediateGui(Engine& engine);
    ~ImmediateGui() override;
    static ImmediateGui* of(const Engine& engine);

    void render() override;
    void afterGui() override;

    /// Turns pictures into this renderer's textures (set by the app).
    void setTextureSource(std::function<TextureHandle(const std::shared_ptr<const Image>&)> source) {
        textures_ = std::move(source);
    }
    /// The GUI drawn this frame, for the renderer's overlay.
    const Canvas2D& canvas() const { return canvas_; }
    bool overlayVisible() const { return overlay_; }
    /// Runs the GUI pass on every frame even when no component draws in it (a readout that a
    /// system draws, such as the FPS counter, needs it in every scene).
    bool drawEveryFrame = false;
    void setOverlayVisible(bool on) { overlay_ = on; }
    /// True between the GUI pass's start and end (gui:: calls are valid then).
    bool inPass() const { return inPass_; }

    // Used by the gui:: calls.
    TextureHandle texture(const std::shared_ptr<const Image>& picture);
    vec4 color = vec4(1.f);
    gui::Skin skin;
    Engine& engine() { return engine_; }

private:
    void feedInput();
    bool pointerIdle() const;
    void drawOverlay();
    void buildCanvas();

    Engine& engine_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Image> fontAtlas_;  // null until bakeFontAtlas
    void bakeFontAtlas();
    std::function<TextureHandle(const std::shared_ptr<const Image>&)> textures_;
    Canvas2D canvas_;
    bool overlay_ = false;
    bool inPass_ = false;
    // A frame with nothing to draw and an idle pointer skips the library's frame; its time is
    // handed on to the next one that runs, so the library's clock keeps step with the game's.
    bool skipped_ = false;
    bool pointerWasDown_ = false;
    /// Where a press that began and ended between two GUI frames is released, on the frame after it.
    std::optional<vec2> pendingRelease_;
    float skippedTime_ = 0.f;
    std::deque<float> frameMs_;
};

}  // namespace sp
