// Slider values and drags, and the button's colour states.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace sp::test {
namespace {

using ui::Place;

// Holds one whole-number slider from 0 to 10 that starts at 5, and records each change notice in
// order. Tests compare that list to see not only the final value but also which steps were
// announced.
class SliderTest : public UiFixture {
protected:
    SliderTest() {
        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        // 400 wide, centred: x from 440 to 840.
        parts = ui::makeSlider(canvas.object(), "Sensitivity_slider", Place::center({400, 40}), 0.f, 10.f, 5.f, true);
        parts.slider->onValueChanged.add([this](float v) { changes.push_back(v); });
    }
    // Turns a fraction of the slider's length into a screen point: 0.31 gives x = 440 + 124 = 564,
    // which is 3.1 on the 0 to 10 scale and rounds to 3.
    static vec2 at(float t) { return {440.f + 400.f * t, 360.f}; }
    // The slider shows its value by moving anchors, so the fill's right anchor and the handle's
    // left anchor both equal the normalized value.
    float fillEnd() const { return parts.fill->object().getComponent<ui::RectTransform>()->anchorMax.x; }
    float handleAt() const { return parts.handle->object().getComponent<ui::RectTransform>()->anchorMin.x; }

    ui::SliderParts parts;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetWholeNumberValuesAndMoveFillAndHandle) {
    EXPECT_FLOAT_EQ(fillEnd(), 0.5f);
    mouseDown(at(0.31f));
    EXPECT_FLOAT_EQ(parts.slider->value(), 3.f);
    // 6.8 rounds up to 7, and the 7.2 of the next move rounds down to the same value.
    mouseMove(at(0.68f));
    mouseMove(at(0.72f));  // still 7: no second notice
    EXPECT_FLOAT_EQ(parts.slider->value(), 7.f);
    EXPECT_FLOAT_EQ(fillEnd(), 0.7f);
    EXPECT_FLOAT_EQ(handleAt(), 0.7f);
    mouseMove({1200.f, 500.f});  // beyond the end, off the slider: the drag goes on
    EXPECT_FLOAT_EQ(parts.slider->value(), 10.f);
    mouseUp({1200.f, 500.f});
    mouseMove(at(0.1f));
    EXPECT_FLOAT_EQ(parts.slider->value(), 10.f) << "released: moving no longer drags";
    EXPECT_EQ(changes, (std::vector<float>{3.f, 7.f, 10.f}));

    // The handle is a child: a press on it reaches the slider too.
    const vec2 handle = parts.handle->object().getComponent<ui::RectTransform>()->screenCenter();
    EXPECT_EQ(events->pointerTargetAt(handle), parts.slider);
}

TEST_F(SliderTest, NotInteractableIgnoresPressesAndDrags) {
    parts.slider->interactable = false;
    mouseDown(at(0.9f));
    mouseMove(at(0.1f));
    mouseUp(at(0.1f));
    EXPECT_FLOAT_EQ(parts.slider->value(), 5.f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndBadOnesRefused) {
    struct Case {
        float in, out;
    };
    for (const Case c :
         {Case{-3.f, 0.f}, Case{42.f, 10.f}, Case{2.4f, 2.f}, Case{2.6f, 3.f}, Case{NAN, 3.f}, Case{INFINITY, 3.f}}) {
        parts.slider->setValue(c.in);
        EXPECT_FLOAT_EQ(parts.slider->value(), c.out) << "set " << c.in;
    }
    EXPECT_EQ(logsWith("not finite").size(), 2u);

    parts.slider->setRange(8.f, 4.f);
    EXPECT_EQ(logsWith("reversed range").size(), 1u);
    EXPECT_FLOAT_EQ(parts.slider->minValue(), 4.f);
    EXPECT_FLOAT_EQ(parts.slider->value(), 4.f) << "clamped into the new range";
    parts.slider->setWholeNumbers(false);
    parts.slider->setValueWithoutNotify(5.25f);
    EXPECT_FLOAT_EQ(parts.slider->normalizedValue(), 0.3125f);
    EXPECT_EQ(changes, (std::vector<float>{0.f, 10.f, 2.f, 3.f, 4.f}));
}

using ButtonTest = UiFixture;

TEST_F(ButtonTest, TintFollowsTheStateInRealTimeEvenWhenTheGameIsPaused) {
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    auto b = countedButton(canvas, "Resumebutton", Place::center({200, 80}));
    b.button->colors.fadeDuration = 0.1f;
    // Game time stands still for the whole test, so a fade that progresses must be using real
    // time.
    engine.time().timeScale = 0.f;
    step();
    EXPECT_EQ(b.image->tint(), b.button->colors.normal);

    mouseMove({640, 360});
    EXPECT_EQ(b.button->state(), ui::Button::State::Highlighted);
    mouseDown({640, 360});
    EXPECT_EQ(b.button->state(), ui::Button::State::Pressed);
    // Read right after the press, while the 0.1 s fade is still under way.
    const float halfway = b.image->tint().x;
    EXPECT_GT(halfway, b.button->colors.pressed.x) << "fades rather than jumps";
    EXPECT_LT(halfway, 1.f);
    step(6);  // 0.1 s
    EXPECT_NEAR(b.image->tint().x, b.button->colors.pressed.x, 1e-5f);

    mouseUp({640, 360});
    EXPECT_EQ(clicksOf("Resumebutton"), 1);
    b.button->interactable = false;
    step(6);
    EXPECT_EQ(b.button->state(), ui::Button::State::Disabled);
    EXPECT_NEAR(b.image->tint().w, b.button->colors.disabled.w, 1e-5f);
    // The pointer leaves before the button is enabled again; otherwise it would return to
    // Highlighted instead of Normal.
    mouseMove({10, 10});
    b.button->interactable = true;
    step(6);
    EXPECT_EQ(b.button->state(), ui::Button::State::Normal);
}

}  // namespace
}  // namespace sp::test
