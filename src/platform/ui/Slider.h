// A horizontal slider: a press or drag anywhere on it sets the value from the pointer's x. Its
// "Fill" child stretches from the left edge to the value and its "Handle" child sits at the value.
#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sp::ui {

class Slider : public Selectable {
public:
    /// Runs with the new value whenever the value changes (not for setValueWithoutNotify).
    UiEvent<float> onValueChanged;
    /// Found by name among the descendants ("Fill", "Handle") when left empty.
    Ref<RectTransform> fillRect{"fillRect"};
    Ref<RectTransform> handleRect{"handleRect"};

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// A reversed range is swapped (with a warning); the value is clamped into the new range.
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    /// Clamps (and rounds, with whole numbers) the value; listeners run when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onDisable() override { dragging_ = kNone; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000;
    float constrain(float v) const;
    bool set(float v, bool notify);
    void updateVisuals();
    void setFromScreen(vec2 px);

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
    int dragging_ = kNone;  // pointer id of the drag in progress
};

}  // namespace sp::ui
