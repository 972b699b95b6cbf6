// A named picture for UI graphics. The name is what the drive protocol reports for an image.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace sp::ui {

/// The render server's CPU picture (ui::Image is the canvas graphic).
using Picture = ::sp::Image;

struct Sprite {
    std::string name;
    std::shared_ptr<const Picture> image;

    bool empty() const { return !image || image->empty(); }
    /// Picture size in pixels; zero without a picture.
    vec2 pixelSize() const {
        return empty() ? vec2(0.f) : vec2(static_cast<float>(image->width()), static_cast<float>(image->height()));
    }
};

/// The texture of a picture for the current renderer, uploaded on first use (the render system
/// keeps one per picture and renderer). An empty handle draws the graphic in plain colour.
using TextureSource = std::function<TextureHandle(const std::shared_ptr<const Picture>&)>;

}  // namespace sp::ui
