#include "arena/DeathNotice.h"

#include <algorithm>

#include "arena/Health.h"
#include "arena/Health_BlackTexture.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {

std::string DeathNotice::headline() { return "KILLED"; }

std::string DeathNotice::robotsLine(int destroyed) {
    const int n = std::clamp(destroyed, 0, kRobots);
    return "ROBOTS DESTROYED  " + std::to_string(n) + " / " + std::to_string(kRobots);
}

float DeathNotice::opacity() const {
    const Health* h = health.get();
    if (!h || !h->dead()) return 0.f;
    const Health_BlackTexture* f = fade.get();
    return f ? clamp01(1.5f * f->opacity()) : 1.f;
}

void DeathNotice::onGUI() {
    const float a = opacity();
    if (a <= 0.f) return;
    const auto w = static_cast<float>(gui::screenWidth());
    const auto h = static_cast<float>(gui::screenHeight());
    // Sized to the screen's height, as the HUD is laid out for 720 lines, and never smaller than
    // the GUI font, so a small screen still reads it.
    const float unit = h / 720.f;
    const float big = std::max(64.f * unit, 36.f);
    const float small = std::max(28.f * unit, 18.f);
    const vec4 before = gui::color();
    // Above and below the crosshair, which stays in the middle.
    gui::setColor(vec4(0.95f, 0.3f, 0.22f, a));
    gui::caption(Rect{0.f, 0.5f * h - 40.f - 110.f * unit, w, 80.f}, headline(), big);
    gui::setColor(vec4(1.f, 1.f, 1.f, a));
    gui::caption(Rect{0.f, 0.5f * h - 20.f + 70.f * unit, w, 40.f}, robotsLine(engine().prefs().getInt(ids::kScore)),
                 small);
    gui::setColor(before);
}

}  // namespace sp
