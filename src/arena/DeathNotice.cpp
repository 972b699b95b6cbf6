#include "arena/DeathNotice.h"

#include <algorithm>

#include "arena/Health.h"
#include "arena/Health_BlackTexture.h"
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
    // Sized to the screen's height, as the HUD is laid out for 720 lines.
    const float unit = h / 720.f;
    const vec4 before = gui::color();
    gui::setColor(vec4(0.95f, 0.3f, 0.22f, a));
    gui::caption(Rect{0.f, 0.5f * h - 90.f * unit, w, 80.f * unit}, headline(), 64.f * unit);
    gui::setColor(vec4(1.f, 1.f, 1.f, a));
    gui::caption(Rect{0.f, 0.5f * h + 10.f * unit, w, 40.f * unit}, robotsLine(engine().prefs().getInt("Score")),
                 28.f * unit);
    gui::setColor(before);
}

}  // namespace sp
