// The drive protocol's gamepad: a virtual controller that tests plug in and play with.
#include <string>

#include "app/Drive.h"
#include "app/DrivePad.h"
#include "app/Json.h"
#include "platform/engine/Gamepad.h"
#include "platform/ui/PadFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sp {
namespace {

using Args = DriveSession::Args;

std::string state(Engine& e, const Gamepad& pad) {
    const ui::PadFocus* focus = ui::PadFocus::of(e);
    const ui::Selectable* f = focus ? focus->focused() : nullptr;
    const auto* rt = f ? f->object().getComponent<ui::RectTransform>() : nullptr;
    // An immediate-GUI menu (the arena's pause) has buttons but no canvas controls.
    const bool gui = !f && focus && !focus->guiFocus().empty();
    const auto at = [](vec2 p) { return "[" + json::number(p.x) + "," + json::number(p.y) + "]"; };
    return json::Answer()
        .raw("focusAt", rt    ? at(rt->screenCenter())
                        : gui ? at(focus->guiFocusAt())
                              : "null")
        .boolean("connected", pad.connected())
        .boolean("playing", pad.playing())
        .str("focus", f     ? f->object().name()
                      : gui ? focus->guiFocus()
                            : "")
        .num("leftx", pad.axis(PadAxis::LeftX))
        .num("lefty", pad.axis(PadAxis::LeftY))
        .num("rightx", pad.axis(PadAxis::RightX))
        .num("righty", pad.axis(PadAxis::RightY))
        .num("lefttrigger", pad.axis(PadAxis::LeftTrigger))
        .num("righttrigger", pad.axis(PadAxis::RightTrigger))
        .text();
}

// Most verbs only queue a change and answer at once, so the client must run a frame before the
// state shows it. "press" is the exception, as it runs its own frames. A known verb with the wrong
// number of words falls through to the usage answer at the end.
std::string cmdPad(DriveSession& s, const Args& a) {
    Engine& e = s.engine();
    Gamepad* pad = Gamepad::of(e);
    if (!pad) return json::error("the gamepad is not running");
    const char* usage =
        "usage: pad | pad connect [NAME] | pad disconnect | pad down|up|press BUTTON | pad axis AXIS VALUE";
    if (a.empty()) return state(e, *pad);
    const std::string& verb = a[0];
    if (verb == "connect" && a.size() <= 2) {
        // Without a name the pad is called "drive".
        pad->queueConnected(true, a.size() == 2 ? a[1] : "drive");
        return json::Answer().text();
    }
    if (verb == "disconnect" && a.size() == 1) {
        pad->queueConnected(false);
        return json::Answer().text();
    }
    if ((verb == "down" || verb == "up" || verb == "press") && a.size() == 2) {
        PadButton b;
        // b has no value until the name is recognised, so this check must come before any use of
        // it.
        if (!padButtonFromName(a[1], b)) return json::error("unknown pad button '" + a[1] + "'");
        // Connecting is only queued, so the test is about the coming frame and not the present
        // one: "pad connect" followed at once by "pad down" is accepted.
        if (!pad->connectedNextFrame()) return json::error("no pad connected; send pad connect first");
        if (verb == "press") {
            // Down for one frame, up on the next, as a real press is seen.
            pad->queueButton(b, true);
            // Each change gets a frame of its own; queued together, down and up would fall in the
            // same frame. A press therefore moves the game on by two frames, and the answer gives
            // the frame count after both.
            s.runFrame();
            pad->queueButton(b, false);
            s.runFrame();
            return json::Answer().integer("frame", static_cast<long long>(e.time().frameCount)).text();
        }
        pad->queueButton(b, verb == "down");
        return json::Answer().text();
    }
    if (verb == "axis" && a.size() == 3) {
        PadAxis ax;
        double v;
        if (!padAxisFromName(a[1], ax)) return json::error("unknown pad axis '" + a[1] + "'");
        // One range serves all axes, triggers included, and both ends are allowed: 1 passes and
        // 1.01 is refused.
        if (!DriveSession::parseDouble(a[2], v) || v < -1.0 || v > 1.0)
            return json::error("pad axis value must be a number from -1 to 1");
        if (!pad->connectedNextFrame()) return json::error("no pad connected; send pad connect first");
        pad->queueAxis(ax, static_cast<float>(v));
        return json::Answer().text();
    }
    return json::error(usage);
}

}  // namespace

void registerPadDriveCommands(DriveSession& session) {
    // The handler keeps a plain pointer, so the session must stay at the same address for as long
    // as the command can be called.
    DriveSession* s = &session;
    session.registerCommand("pad", [s](const Args& a) { return cmdPad(*s, a); });
}

}  // namespace sp
