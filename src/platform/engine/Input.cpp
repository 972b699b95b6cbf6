#include "platform/engine/Input.h"

#include <algorithm>
#include <cctype>

namespace sp {
namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // non-ASCII bytes can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

Input::Input() {
    // Each entry lists keys first, then mouse buttons; any one of them triggers the name. "Pause"
    // and "Back" share their keys, so one press reports both.
    buttons_["Attack"] = {{"left ctrl"}, {0}};
    buttons_["Aim"] = {{}, {1}};
    buttons_["Reload"] = {{"r"}, {}};
    // The phone's back key is Escape's twin.
    buttons_["Pause"] = {{"escape", "ac back"}, {}};
    buttons_["Back"] = {{"escape", "ac back"}, {}};
    buttons_["Jump"] = {{"space"}, {}};
    buttons_["Grenade"] = {{"g"}, {}};
    buttons_["Submit"] = {{"return"}, {}};
}

void Input::queue(InputEvent e) { queued_.push_back(std::move(e)); }

void Input::beginFrame() {
    keysDown_.clear();
    keysUp_.clear();
    mouseDownNow_.clear();
    mouseUpNow_.clear();
    virtualDown_.clear();
    virtualUp_.clear();
    mouseDelta_ = lookDelta_ = vec2(0.f);
    scroll_ = 0.f;
    uiThisFrame_.clear();
    if (!mouseHeld_.count(0)) pressTakesMouse_ = false;
    // Touches that ended last frame are gone; the others stand still until moved.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = vec2(0.f);
    }

    std::vector<InputEvent> events;
    events.swap(queued_);
    for (InputEvent& e : events) {
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::KeyDown: {
                const std::string k = lower(e.name);
                if (keys_.insert(k).second) keysDown_.insert(k);
                break;
            }
            case K::KeyUp: {
                const std::string k = lower(e.name);
                if (keys_.erase(k)) keysUp_.insert(k);
                break;
            }
            case K::MouseMove:
                // The first position ever seen is where the pointer is, not a movement.
                if (havePointer_) mouseDelta_ += e.value - mouse_;
                havePointer_ = true;
                mouse_ = e.value;
                break;
            case K::MouseDelta:
                mouseDelta_ += e.value;
                lookDelta_ += e.value;
                break;
            case K::MouseDown:
                if (mouseHeld_.insert(e.index).second) mouseDownNow_.insert(e.index);
                if (e.index == 0 && clickTakesMouse_) pressTakesMouse_ = true;
                break;
            case K::MouseUp:
                if (mouseHeld_.erase(e.index)) mouseUpNow_.insert(e.index);
                break;
            case K::Scroll: scroll_ += e.value.y; break;
            case K::TouchDown: {
                touchSeen_ = true;
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.index; });
                if (it == touches_.end())
                    touches_.push_back({e.index, e.value, vec2(0.f), TouchPhase::Began});
                else
                    *it = {e.index, e.value, vec2(0.f), TouchPhase::Began};
                break;
            }
            case K::TouchMove:
            case K::TouchUp: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.index; });
                if (it == touches_.end()) break;  // a finger we never saw go down
                it->deltaPosition += e.value - it->position;
                it->position = e.value;
                if (e.kind == K::TouchUp)
                    it->phase = TouchPhase::Ended;
                else if (it->phase != TouchPhase::Began)
                    it->phase = TouchPhase::Moved;
                break;
            }
            case K::ButtonDown:
                if (virtualHeld_.insert(e.name).second) virtualDown_.insert(e.name);
                break;
            case K::ButtonUp:
                if (virtualHeld_.erase(e.name)) virtualUp_.insert(e.name);
                break;
        }
    }
}

// Lets go of everything at once and leaves up edges behind for whoever waits for a release; they
// last until the next beginFrame. A real key-up arriving later finds the key gone and adds no
// second edge.
void Input::releaseAll() {
    for (auto& k : keys_) keysUp_.insert(k);
    keys_.clear();
    for (int b : mouseHeld_) mouseUpNow_.insert(b);
    mouseHeld_.clear();
    for (auto& b : virtualHeld_) virtualUp_.insert(b);
    virtualHeld_.clear();
    // Cancelled touches stay readable for now, and the next beginFrame removes them.
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
    virtualAxes_.clear();
    uiHeld_.clear();
    pressTakesMouse_ = false;
}

void Input::setPointerOnUi(int pointerId, bool held) {
    // Marks the pointer for the rest of this frame even when held is false, so the release of a
    // click on the UI does not reach the game either.
    uiThisFrame_.insert(pointerId);
    if (held)
        uiHeld_.insert(pointerId);
    else
        uiHeld_.erase(pointerId);
}

bool Input::pointerOnUi(int pointerId) const { return uiHeld_.count(pointerId) || uiThisFrame_.count(pointerId); }

// Asked many times a frame, mostly with nothing held: an empty set needs no lower-cased copy.
bool Input::getKey(const std::string& k) const { return !keys_.empty() && keys_.count(lower(k)) > 0; }
bool Input::getKeyDown(const std::string& k) const { return !keysDown_.empty() && keysDown_.count(lower(k)) > 0; }
bool Input::getKeyUp(const std::string& k) const { return !keysUp_.empty() && keysUp_.count(lower(k)) > 0; }
bool Input::getMouseButton(int b) const { return mouseHeld_.count(b) > 0; }
bool Input::getMouseButtonDown(int b) const { return mouseDownNow_.count(b) > 0; }
bool Input::getMouseButtonUp(int b) const { return mouseUpNow_.count(b) > 0; }

bool Input::knownButton(const std::string& name) const { return buttons_.count(name) > 0; }

bool Input::buttonState(const std::string& name, int which) const {
    const auto& vs = which == 0 ? virtualHeld_ : which == 1 ? virtualDown_ : virtualUp_;
    // Most frames nothing is held: no look-up of the button's bindings then.
    const auto& ks = which == 0 ? keys_ : which == 1 ? keysDown_ : keysUp_;
    const auto& ms = which == 0 ? mouseHeld_ : which == 1 ? mouseDownNow_ : mouseUpNow_;
    if (vs.empty() && ks.empty() && ms.empty()) return false;
    if (vs.count(name)) return true;
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return false;
    for (auto& k : it->second.keys)
        if (which == 0 ? getKey(k) : which == 1 ? getKeyDown(k) : getKeyUp(k)) return true;
    for (int b : it->second.mouseButtons) {
        // A click on a button is not a shot, nor is the click that takes the mouse for looking.
        if (b == 0 && (pointerOnUi(-1) || pressTakesMouse_)) continue;
        if (which == 0 ? getMouseButton(b) : which == 1 ? getMouseButtonDown(b) : getMouseButtonUp(b)) return true;
    }
    return false;
}

bool Input::getButton(const std::string& n) const { return buttonState(n, 0); }
bool Input::getButtonDown(const std::string& n) const { return buttonState(n, 1); }
bool Input::getButtonUp(const std::string& n) const { return buttonState(n, 2); }

bool Input::knownAxis(const std::string& n) const {
    return n == "Horizontal" || n == "Vertical" || n == "Mouse X" || n == "Mouse Y" || n == "Mouse ScrollWheel";
}

float Input::getAxis(const std::string& name) const {
    auto virt = [&](const char* n) {
        auto it = virtualAxes_.find(n);
        return it == virtualAxes_.end() ? 0.f : it->second;
    };
    // Opposite keys cancel out and the virtual axis is added before clamping: "d" with a stick at
    // 0.5 makes 1.5 and reads 1, while "a" with a stick at 1 reads 0.
    if (name == "Horizontal")
        return std::clamp((getKey("d") || getKey("right") ? 1.f : 0.f) - (getKey("a") || getKey("left") ? 1.f : 0.f) +
                              virt("Horizontal"),
                          -1.f, 1.f);
    if (name == "Vertical")
        return std::clamp((getKey("w") || getKey("up") ? 1.f : 0.f) - (getKey("s") || getKey("down") ? 1.f : 0.f) +
                              virt("Vertical"),
                          -1.f, 1.f);
    // Screen y grows downwards; moving the mouse up looks up.
    const vec2 look = pointerOnUi(-1) ? vec2(0.f) : lookDelta_;
    // Look is a movement per frame rather than a position, so it is not clamped to -1..1 as the
    // move axes are.
    if (name == "Mouse X") return look.x * mouseSensitivity * mouseLookScale.x * mouseAssistScale + virt("Mouse X");
    if (name == "Mouse Y") return -look.y * mouseSensitivity * mouseLookScale.y * mouseAssistScale + virt("Mouse Y");
    // Scroll events of one frame are summed first: a total of 3 reads as 0.3.
    if (name == "Mouse ScrollWheel") return scroll_ * 0.1f;
    return 0.f;
}

}  // namespace sp
