#include "actors/CameraScroller.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitLookInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace sp {

void CameraScroller::awake() {
    const App& app = engine().app();
    mouseMode = app.editor && !app.isMobilePlatform();
}

void CameraScroller::onPointerDown(const PointerEvent& e) {
    if (mouseMode) {
        drag = true;
        startposition = e.position;
        return;
    }
    const ui::RectTransform* area = toucharea.get();
    if (!area) {
        engine().reportOnce(concat("camerascroller:area:", object().name()),
                            concat("CameraScroller on '", object().name(), "': no toucharea; presses are ignored"));
        return;
    }
    // A fingerId of -1 means no finger is tracked. A second finger pressed during a drag is
    // ignored, so it cannot move startposition and make the view jump.
    if (!area->containsScreenPoint(e.position) || fingerId != -1) return;
    drag = true;
    fingerId = e.pointerId;
    startposition = e.position;
}

bool CameraScroller::leavesPressToGame(const PointerEvent& e) const { return e.pointerId < 0 && !mouseMode; }

void CameraScroller::onPointerUp(const PointerEvent& e) {
    if (mouseMode) {
        drag = false;
        return;
    }
    // Lifting a finger other than the tracked one must not end the drag.
    if (e.pointerId != fingerId) return;
    fingerId = -1;
    drag = false;
}

void CameraScroller::update() {
    if (!drag) {
        writeLook(0.f, 0.f);
        return;
    }
    const Input& in = engine().input();
    vec2 p;
    if (mouseMode) {
        p = in.mousePosition();
    } else {
        const Touch* tracked = nullptr;
        for (const Touch& t : in.touches())
            if (t.fingerId == fingerId) tracked = &t;
        if (!tracked) return;
        p = tracked->position;
    }
    const ui::Slider* slider = touchSenstivityslider.get();
    if (!slider) {
        engine().reportOnce(concat("camerascroller:slider:", object().name()),
                            concat("CameraScroller on '", object().name(),
                                   "': no sensitivity slider; the pad does not turn"));
        return;
    }
    const float s = slider->value();
    // Screen y grows downwards here, which is what the look input expects.
    writeLook((p.x - startposition.x) / s, (p.y - startposition.y) / s);
    startposition = p;
}

void CameraScroller::onDisable() { writeLook(0.f, 0.f); }

void CameraScroller::writeLook(float h, float v) {
    KitLookInput* look = lookinput.get();
    if (!look) {
        engine().reportOnce(concat("camerascroller:look:", object().name()),
                            concat("CameraScroller on '", object().name(), "': no look input to turn"));
        return;
    }
    look->horizontal = h;
    look->vertical = v;
}

}  // namespace sp
