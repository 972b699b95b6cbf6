// Older HUD pieces placed straight in screen pixels, outside any canvas: a text and a picture.
// They are drawn over the game's own canvases and take no input.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sp::ui {

/// Screen elements draw over canvases up to this sort order (the HUDs and menus) and under the
/// ones above it: the settings overlay, the connectivity guard, an ad card.
inline constexpr int kScreenElementSortOrder = 20;

/// Screen elements use screen conventions throughout: anchor (0, 0) is the top-left of the screen,
/// (1, 1) the bottom-right, and offsets grow right and down, in pixels.
class ScreenElement : public Component {
public:
    /// Normalised screen point the element is placed from.
    vec2 anchor{0.f};
    /// Higher draws on top; ties go by when the element was first enabled.
    int depth = 0;
    /// Offsets, sizes and font sizes are written for a 1280x720 screen and scale with the screen
    /// as a canvas does (by the smaller of the two ratios); off, they are whole screen pixels.
    bool scaleWithScreen = false;
    /// The factor scaleWithScreen applies on a screen of that size (1 when it is off).
    float layoutScale(vec2 screenSize) const;

    /// Adds the element to the frame's canvas, which is screen-sized. Called once per rendered frame.
    virtual void draw(Canvas2D& out, vec2 screenSize, const TextureSource& textures) const = 0;

    void onEnable() override;
    void onDisable() override;

    uint64_t order() const { return order_; }

private:
    friend class UiSystem;
    uint64_t order_ = 0;
};

class ScreenText : public ScreenElement {
public:
    std::string text;
    /// Pixels from the anchor point to the text's alignment point.
    vec2 pixelOffset{0.f};
    /// Em size in screen pixels.
    float fontSize = 16.f;
    vec4 color{1.f};
    /// Which point of the text sits at anchor + pixelOffset.
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    /// The text's box on a screen of that size, in pixels.
    Rect screenRect(vec2 screenSize) const;
    void draw(Canvas2D& out, vec2 screenSize, const TextureSource& textures) const override;
};

class ScreenTexture : public ScreenElement {
public:
    /// Pixels relative to the anchor point: x, y of the top-left corner, width and height.
    Rect pixelInset{0.f, 0.f, 64.f, 64.f};
    Sprite sprite;
    vec4 color{1.f};

    Rect screenRect(vec2 screenSize) const;
    void draw(Canvas2D& out, vec2 screenSize, const TextureSource& textures) const override;
};

}  // namespace sp::ui
