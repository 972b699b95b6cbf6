// Controls of the settings screen bound to one option each: a slider and a button that steps
// through choices. They show what the store holds every frame, so a change made elsewhere (the
// mission's own slider, F11) shows too.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/options/Settings.h"

namespace sp {

namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui

/// A slider over the option's whole range, in its stored units; the readout shows it as a percent.
class OptionSlider : public Component {
public:
    OptionKey key{};
    Ref<ui::Slider> slider;
    Ref<ui::Text> readout;

    void awake() override;
    void update() override;
};

/// A button that steps to the next of its choices when clicked; its label names the current one.
class OptionChoice : public Component {
public:
    OptionKey key{};
    std::vector<int> values{0, 1};
    std::vector<std::string> names{"OFF", "ON"};
    Ref<ui::Button> button;
    Ref<ui::Text> label;

    void awake() override;
    void update() override;
    /// The next choice after the stored one.
    void next();
};

}  // namespace sp
