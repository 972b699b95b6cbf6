// Lays the settings screen out for fingers on the display at hand: every button, tab and slider at
// least 9 mm high with 2 mm between neighbours, the window filling the screen's height. A page
// with more rows than fit shows as many as do, with up and down buttons (and the wheel) to scroll.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class Button;
class RectTransform;
}  // namespace ui

class SettingsLayout : public Component {
public:
    /// The smallest control and gap a finger can use, in millimetres on the display.
    static constexpr float kControlMillimetres = 9.f;
    static constexpr float kGapMillimetres = 2.f;

    struct Row {
        Ref<ui::RectTransform> row;
        /// The row's buttons and sliders, each kept at least a finger high.
        std::vector<Ref<ui::RectTransform>> controls;
    };
    struct Page {
        Ref<SceneObject> root;
        std::vector<Row> rows;
        int first = 0;  ///< the first row shown
    };

    Ref<ui::RectTransform> window;
    Ref<ui::RectTransform> back;
    Ref<ui::RectTransform> title;
    std::vector<Ref<ui::RectTransform>> tabs;
    std::vector<Page> pages;
    Ref<ui::Button> scrollUp, scrollDown;

    /// Scrolls the page shown by rows (negative: up).
    void scroll(int rows);
    /// Rows the page shown fits at once, as last laid out.
    int visibleRows() const { return visible_; }

    void awake() override;
    void lateUpdate() override;

private:
    Page* shownPage();
    int visible_ = 0;
};

}  // namespace sp
