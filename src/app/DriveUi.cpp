/*
 * Turns element names and screen points into mouse input, and reads back what elements show.
 * "click" and "tap" end in the same press routine, which queues input and runs two frames itself,
 * so the game has moved on when they answer. The other commands only read and leave time standing.
 * Names go through the session's resolve(), so when several objects match, an active one is taken
 * first.
 */
#include "app/DriveUi.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/Drive.h"
#include "app/Json.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/Ui.h"

namespace sp {
namespace {

using Args = DriveSession::Args;
constexpr double kMaxCoordinate = 100000.0;  // pixels, as for mouse and touch

// The left mouse button goes down at the point on the next frame and up on the one after, so the
// press and the release are seen in separate frames like a real click.
std::string pressAndRelease(DriveSession& s, vec2 at) {
    Engine& e = s.engine();
    // Nothing would turn the mouse input into a click without the event system, so this is an
    // error and not a press without effect.
    if (!ui::EventSystem::of(e)) return json::error("the UI event system is not running");
    // With the button already down there would be no fresh press to see, and the release queued
    // below would end the hold the client began.
    if (e.input().getMouseButton(0)) return json::error("the left mouse button is held down; release it first");
    using K = InputEvent::Kind;
    InputEvent moveTo{K::MouseMove};
    moveTo.value = at;
    InputEvent down{K::MouseDown}, up{K::MouseUp};
    // The move goes in before the press, so the button goes down at the new point and not where
    // the pointer was.
    e.input().queue(moveTo);
    e.input().queue(down);
    s.runFrame();
    // The point is queued again so that the release lands there too, even if the pointer was moved
    // during the first frame.
    e.input().queue(moveTo);
    e.input().queue(up);
    s.runFrame();
    return json::Answer().integer("frame", static_cast<long long>(e.time().frameCount)).text();
}

// The name only serves to find the centre of the element; from there on it is a press at a screen
// point, the same as "tap".
std::string cmdClick(DriveSession& s, const Args& a) {
    if (a.size() != 1) return json::error("usage: click NAME");
    SceneObject* o = s.resolve(a[0]);
    if (!o) return json::error("unknown object '" + a[0] + "'");
    const auto* rt = o->getComponent<ui::RectTransform>();
    if (!rt) return json::error(a[0] + " is not a canvas element (it has no RectTransform)");
    // Hidden or covered elements are pressed all the same: whatever is really there gets the press.
    return pressAndRelease(s, rt->screenCenter());
}

std::string cmdTap(DriveSession& s, const Args& a) {
    double x, y;
    if (a.size() != 2 || !DriveSession::parseDouble(a[0], x) || !DriveSession::parseDouble(a[1], y))
        return json::error("usage: tap X Y (screen pixels)");
    // The sign is dropped before the test, so points left of or above the screen are accepted as
    // far as -100000.
    if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return json::error("coordinate out of range");
    return pressAndRelease(s, vec2(static_cast<float>(x), static_cast<float>(y)));
}

// Every component type that shows a string; a new text type joins here.
std::optional<std::string> shownText(const SceneObject& o) {
    // The first component found answers, so an object with both a Text and a TextLabel3D gives the
    // Text's string.
    if (const auto* t = o.getComponent<ui::Text>()) return t->text;
    if (const auto* t = o.getComponent<ui::ScreenText>()) return t->text;
    if (const auto* t = o.getComponent<TextLabel3D>()) return t->text;
    return std::nullopt;
}

std::string cmdText(DriveSession& s, const Args& a) {
    if (a.size() != 1) return json::error("usage: text NAME");
    const SceneObject* o = s.resolve(a[0]);
    if (!o) return json::error("unknown object '" + a[0] + "'");
    const std::optional<std::string> text = shownText(*o);
    // Only an object with no text component is an error; one whose text is empty answers with an
    // empty string.
    if (!text) return json::error(a[0] + " has no text");
    return json::Answer().str("text", *text).text();
}

std::string cmdImage(DriveSession& s, const Args& a) {
    if (a.size() != 1) return json::error("usage: image NAME");
    const SceneObject* o = s.resolve(a[0]);
    if (!o) return json::error("unknown object '" + a[0] + "'");
    // The fill is limited to 0 to 1 in the answer only: a fillAmount of 1.3 is reported as 1 and
    // the component keeps its value.
    if (const auto* img = o->getComponent<ui::Image>())
        return json::Answer().str("sprite", img->sprite.name).num("fill", clamp01(img->fillAmount)).text();
    // A ScreenTexture is reported as full, so clients find the same two fields for either kind.
    if (const auto* tex = o->getComponent<ui::ScreenTexture>())
        return json::Answer().str("sprite", tex->sprite.name).num("fill", 1.f).text();
    return json::error(a[0] + " has no image");
}

std::string cmdRect(DriveSession& s, const Args& a) {
    if (a.size() != 1) return json::error("usage: rect NAME");
    SceneObject* o = s.resolve(a[0]);
    if (!o) return json::error("unknown object '" + a[0] + "'");
    const auto* rt = o->getComponent<ui::RectTransform>();
    if (!rt) return json::error(a[0] + " is not a canvas element (it has no RectTransform)");
    // The centre is the same point that "click" presses, so a client can pass it to "tap" for the
    // same effect.
    const vec2 c = rt->screenCenter();
    const Rect r = rt->screenRect();
    return json::Answer()
        .num("x", r.x)
        .num("y", r.y)
        .num("w", r.w)
        .num("h", r.h)
        .raw("center", "[" + json::number(c.x) + "," + json::number(c.y) + "]")
        .text();
}

}  // namespace

// The handlers share one plain pointer to the session, which must outlive them.
void registerUiDriveCommands(DriveSession& session) {
    DriveSession* s = &session;
    session.registerCommand("click", [s](const Args& a) { return cmdClick(*s, a); });
    session.registerCommand("tap", [s](const Args& a) { return cmdTap(*s, a); });
    session.registerCommand("text", [s](const Args& a) { return cmdText(*s, a); });
    session.registerCommand("image", [s](const Args& a) { return cmdImage(*s, a); });
    session.registerCommand("rect", [s](const Args& a) { return cmdRect(*s, a); });
}

}  // namespace sp
