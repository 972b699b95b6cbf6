// The sniper scope's overlay: the scope picture as a centred square as high as the screen, with
// black bars either side. Enabled by the rifle while the scope is up.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/RenderTypes.h"

namespace sp {

class Image;

class SnaiperRifle_AimControl : public Component {
public:
    /// The scope picture, drawn square.
    std::shared_ptr<const Image> CrossFire;
    /// Fill of the side bars.
    std::shared_ptr<const Image> CrossFireBlack;

    /// The three rectangles on a screen of w x h pixels: scope, left bar, right bar.
    struct Layout {
        Rect scope, left, right;
    };
    static Layout layout(int w, int h);

    void onGUI() override;
};

}  // namespace sp
