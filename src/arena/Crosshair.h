// The crosshair picture in the middle of the screen.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/RenderTypes.h"

namespace sp {

class Image;

class Crosshair : public Component {
public:
    std::shared_ptr<const Image> crosshairTexture;

private:
    Rect position;

public:
    /// The picture's centred rectangle on a w x h screen, halves in whole pixels.
    static Rect centred(int w, int h, int textureW, int textureH);
    const Rect& rect() const { return position; }

    /// Fixes the rectangle for the screen as it is at start.
    void start() override;
    void onGUI() override;
};

}  // namespace sp
