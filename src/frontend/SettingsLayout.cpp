#include "frontend/SettingsLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PadFocus.h"
#include "platform/ui/RectTransform.h"

namespace sp {
namespace {

// The layout as drawn for a desktop; fingers only ever make things bigger.
constexpr float kMargin = 20.f;  // window edge to its content
constexpr float kBottom = 50.f;  // the window's lower rivets sit in this band
constexpr float kBackWidth = 170.f;
constexpr float kHeaderHeight = 60.f;
constexpr float kTabHeight = 56.f;
constexpr float kRowHeight = 52.f;
constexpr float kRowGap = 10.f;
constexpr float kWindowWidth = 1180.f;
constexpr float kCornerInset = 80.f;   // the header and tabs stay clear of the window's corner brackets
constexpr float kBracketRise = 112.f;  // how far up the side a lower corner bracket runs

void place(ui::RectTransform& rt, vec2 anchor, vec2 at, vec2 size) {
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
}

}  // namespace

void SettingsLayout::awake() {
    Ref<SettingsLayout> self = this;
    if (ui::Button* up = scrollUp.get())
        up->onClick.add([self] {
            if (SettingsLayout* l = self.get()) l->scroll(-1);
        });
    if (ui::Button* down = scrollDown.get())
        down->onClick.add([self] {
            if (SettingsLayout* l = self.get()) l->scroll(1);
        });
}

SettingsLayout::Page* SettingsLayout::shownPage() {
    for (Page& p : pages)
        if (SceneObject* o = p.root.get(); o && o->activeSelf()) return &p;
    return nullptr;
}

void SettingsLayout::scroll(int rows) {
    Page* p = shownPage();
    if (!p) return;
    const int most = std::max(0, static_cast<int>(p->rows.size()) - std::max(visible_, 1));
    p->first = std::clamp(p->first + rows, 0, most);
}

void SettingsLayout::lateUpdate() {
    ui::RectTransform* w = window.get();
    const ui::Canvas* canvas = w ? w->canvas() : nullptr;
    if (!w || !canvas) return;
    // A little over the least, so rounding to pixels never takes a control under it.
    const float finger = canvas->unitsForMillimetres(kControlMillimetres) * 1.02f;
    const float gap = canvas->unitsForMillimetres(kGapMillimetres) * 1.02f;
    const vec2 screen = canvas->size();
    const vec2 size(std::min(kWindowWidth, screen.x - 20.f), screen.y - 20.f);
    place(*w, vec2(0.5f), vec2(0.f), size);

    const float headerH = std::max(kHeaderHeight, finger);
    if (ui::RectTransform* b = back.get())
        place(*b, vec2(0.f, 1.f), vec2(kCornerInset, -kMargin), vec2(kBackWidth, headerH));
    if (ui::RectTransform* t = title.get()) place(*t, vec2(0.5f, 1.f), vec2(0.f, -kMargin), vec2(600.f, headerH));

    const float tabGap = std::max(kRowGap, gap);
    const float tabY = kMargin + headerH + std::max(12.f, gap);
    const float tabH = std::max(kTabHeight, finger);
    const float n = static_cast<float>(tabs.size());
    const float tabW = n > 0 ? (size.x - 2.f * kCornerInset - (n - 1.f) * tabGap) / n : 0.f;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (ui::RectTransform* t = tabs[i].get())
            place(*t, vec2(0.f, 1.f), vec2(kCornerInset + static_cast<float>(i) * (tabW + tabGap), -tabY),
                  vec2(tabW, tabH));

    // The window's picture has a divider line across it at about a fifth of its height.
    constexpr float kDividerBelow = 0.24f;
    const float rowsTop = std::max(tabY + tabH + std::max(14.f, gap), size.y * kDividerBelow);
    const float rowsBottom = size.y - kBottom;
    const float rowH = std::max(kRowHeight, finger);
    const float step = rowH + std::max(kRowGap, gap);
    const int fit = std::max(1, static_cast<int>(std::floor((rowsBottom - rowsTop + step - rowH) / step)));

    Page* shown = shownPage();
    const int count = shown ? static_cast<int>(shown->rows.size()) : 0;
    const bool scrolls = count > fit;
    visible_ = fit;
    // With scrolling the rows give up a column on the right to the two buttons.
    const float column = scrolls ? finger + gap : 0.f;
    if (shown) shown->first = std::clamp(shown->first, 0, std::max(0, count - fit));
    for (Page& p : pages) {
        for (size_t i = 0; i < p.rows.size(); ++i) {
            ui::RectTransform* row = p.rows[i].row.get();
            if (!row) continue;
            const int at = static_cast<int>(i) - p.first;
            const bool on = at >= 0 && at < fit;
            row->object().setActive(on);
            if (!on) continue;
            place(*row, vec2(0.5f, 1.f), vec2(-column * 0.5f, -(rowsTop + static_cast<float>(at) * step)),
                  vec2(size.x - column, rowH));
            for (auto& c : p.rows[i].controls)
                if (ui::RectTransform* rt = c.get()) rt->sizeDelta.y = rowH;
        }
    }
    for (auto [button, up] : {std::pair{scrollUp.get(), true}, std::pair{scrollDown.get(), false}}) {
        if (!button) continue;
        button->object().setActive(scrolls);
        if (!scrolls) continue;
        auto* rt = button->object().getComponent<ui::RectTransform>();
        // The lower button stands above the corner bracket's upright, yet a gap below the upper one.
        const float downTop = std::max(rowsTop + finger + gap, std::min(rowsBottom, size.y - kBracketRise) - finger);
        if (rt) place(*rt, vec2(1.f, 1.f), vec2(-30.f, -(up ? rowsTop : downTop)), vec2(std::max(finger, 60.f), finger));
        const int first = shown ? shown->first : 0;
        button->interactable = up ? first > 0 : first + fit < count;
    }
    if (!scrolls) return;
    // The wheel scrolls too, a row a notch; so does the pad's d-pad held on against a scroll button.
    if (const float wheel = engine().input().scrollDelta(); wheel != 0.f) scroll(wheel > 0.f ? -1 : 1);
    const Gamepad* pad = Gamepad::of(engine());
    const ui::PadFocus* focus = ui::PadFocus::of(engine());
    if (!pad || !focus || !focus->focused()) return;
    const ui::Selectable* f = focus->focused();
    if (f == scrollDown.get() && pad->buttonDown(PadButton::DpadDown)) scroll(1);
    if (f == scrollUp.get() && pad->buttonDown(PadButton::DpadUp)) scroll(-1);
}

}  // namespace sp
