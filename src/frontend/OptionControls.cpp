/*
 * Ties a slider and a stepping button to one stored option each. awake connects the widget's event
 * to a store write, and update copies the store back to the screen every frame, so neither control
 * keeps its own value. Without an option key both do nothing.
 */
#include "frontend/OptionControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sp {

void OptionSlider::awake() {
    ui::Slider* s = slider.get();
    if (!s || !key.key) return;
    // Range and whole-number mode come before the value so it is not limited by an old range; the
    // listener is added last so this set-up writes nothing to the store.
    s->setRange(static_cast<float>(key.min), static_cast<float>(key.max));
    s->setWholeNumbers(true);
    s->setValueWithoutNotify(static_cast<float>(Settings(engine()).get(key)));
    Ref<OptionSlider> self = this;
    s->onValueChanged.add([self](float v) {
        if (OptionSlider* o = self.get()) Settings(o->engine()).set(o->key, static_cast<int>(std::lround(v)));
    });
}

void OptionSlider::update() {
    ui::Slider* s = slider.get();
    if (!s || !key.key) return;
    const int v = Settings(engine()).get(key);
    // Set without notifying, or the refresh would itself write the option.
    if (static_cast<int>(std::lround(s->value())) != v) s->setValueWithoutNotify(static_cast<float>(v));
    if (ui::Text* t = readout.get()) t->text = concat(v, "%");
}

void OptionChoice::awake() {
    ui::Button* b = button.get();
    if (!b || !key.key) return;
    Ref<OptionChoice> self = this;
    b->onClick.add([self] {
        if (OptionChoice* o = self.get()) o->next();
    });
}

void OptionChoice::next() {
    if (values.empty() || !key.key) return;
    Settings s(engine());
    auto it = std::find(values.begin(), values.end(), s.get(key));
    // Steps with wrap-around: for values {0, 1} a stored 1 gives (1 + 1) % 2 = 0. A stored value
    // not in the list goes to the first choice.
    const size_t i = it == values.end() ? 0 : (static_cast<size_t>(it - values.begin()) + 1) % values.size();
    s.set(key, values[i]);
}

void OptionChoice::update() {
    ui::Text* t = label.get();
    if (!t || !key.key) return;
    const int v = Settings(engine()).get(key);
    auto it = std::find(values.begin(), values.end(), v);
    const size_t i = it == values.end() ? 0 : static_cast<size_t>(it - values.begin());
    t->text = i < names.size() ? names[i] : std::to_string(v);
}

}  // namespace sp
