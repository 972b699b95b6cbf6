#include "arena/SnaiperRifle_AimControl.h"

#include "platform/ui/gui/ImmediateGui.h"

namespace sp {

SnaiperRifle_AimControl::Layout SnaiperRifle_AimControl::layout(int w, int h) {
    const int left = w / 2 - h / 2;
    const int right = w / 2 + h / 2;
    auto f = [](int v) { return static_cast<float>(v); };
    // The right bar is as wide as the screen: it only has to reach past the edge.
    return Layout{Rect{f(left), 0.f, f(h), f(h)}, Rect{0.f, 0.f, f(left), f(h)}, Rect{f(right), 0.f, f(w), f(h)}};
}

void SnaiperRifle_AimControl::onGUI() {
    const Layout l = layout(gui::screenWidth(), gui::screenHeight());
    gui::drawTexture(l.scope, CrossFire);
    gui::drawTexture(l.left, CrossFireBlack);
    gui::drawTexture(l.right, CrossFireBlack);
}

}  // namespace sp
