// An engine with the UI systems, a settable screen and real input: mouse and fingers go through
// Input and the event system exactly as in play.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace sp::test {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        ui = &engine.addSystem<ui::UiSystem>(engine);
        events = &engine.addSystem<ui::EventSystem>(engine);
    }

    void setScreen(int w, int h) {
        engine.app().screenWidth = w;
        engine.app().screenHeight = h;
    }

    void queue(InputEvent::Kind kind, int index = 0, vec2 at = vec2(0.f)) {
        InputEvent e{kind};
        e.index = index;
        e.value = at;
        engine.input().queue(e);
    }
    void mouseDown(vec2 at) {
        queue(InputEvent::Kind::MouseMove, 0, at);
        queue(InputEvent::Kind::MouseDown, 0);
        step();
    }
    void mouseMove(vec2 at) {
        queue(InputEvent::Kind::MouseMove, 0, at);
        step();
    }
    void mouseUp(vec2 at) {
        queue(InputEvent::Kind::MouseMove, 0, at);
        queue(InputEvent::Kind::MouseUp, 0);
        step();
    }
    /// Press, one frame, release, one frame; the release may land elsewhere.
    void click(vec2 at) { click(at, at); }
    void click(vec2 pressAt, vec2 releaseAt) {
        mouseDown(pressAt);
        mouseUp(releaseAt);
    }
    void touch(InputEvent::Kind kind, int finger, vec2 at) {
        queue(kind, finger, at);
        step();
    }

    /// A canvas with a button whose clicks are counted in clicks[name].
    ui::ButtonParts countedButton(ui::Canvas& canvas, const std::string& name, const ui::Place& place) {
        auto parts = ui::makeButton(canvas.object(), name, name, place);
        parts.button->onClick.add([this, name] { clicks.push_back(name); });
        return parts;
    }
    int clicksOf(const std::string& name) const {
        int n = 0;
        for (auto& c : clicks) n += c == name ? 1 : 0;
        return n;
    }

    ui::UiSystem* ui = nullptr;
    ui::EventSystem* events = nullptr;
    std::vector<std::string> clicks;
};

/// Records the presses and releases it receives.
struct PointerLog : Component {
    struct Entry {
        char kind;  // 'd' down, 'u' up
        int pointer;
        vec2 position, pressPosition;
        Component* camera;
    };
    std::vector<Entry> entries;
    void onPointerDown(const PointerEvent& e) override {
        entries.push_back({'d', e.pointerId, e.position, e.pressPosition, e.pressCamera.get()});
    }
    void onPointerUp(const PointerEvent& e) override {
        entries.push_back({'u', e.pointerId, e.position, e.pressPosition, e.pressCamera.get()});
    }
    std::string kinds() const {
        std::string s;
        for (auto& e : entries) s += e.kind + std::to_string(e.pointer) + " ";
        return s;
    }
};

}  // namespace sp::test
