// A full-screen black overlay whose opacity moves at a set speed; death sets it darkening.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class Image;

class Health_BlackTexture : public Component {
public:
    /// Tint of the overlay; its alpha follows transparency_fill.
    vec4 color_fill{0.f, 0.f, 0.f, 1.f};
    /// Opacity change per second (positive darkens).
    float change_speed = 0.f;

private:
    std::shared_ptr<Image> color_texture;
    float transparency_fill = 0.f;

public:
    float opacity() const { return transparency_fill; }

    void awake() override;
    void update() override;
    /// Draws the overlay and puts the GUI colour back as it found it.
    void onGUI() override;
};

}  // namespace sp
