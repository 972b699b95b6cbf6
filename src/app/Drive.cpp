#include "app/Drive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "app/Json.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

constexpr double kMaxWait = 3600.0;          // seconds, one wait command
constexpr double kMaxCoordinate = 100000.0;  // pixels

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127; hence the cast to unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Drive key names to the engine's key names.
bool keyName(const std::string& k, std::string& out) {
    const std::string l = lower(k);
    if (l.size() == 1 && (std::isalnum(static_cast<unsigned char>(l[0])))) {
        out = l;
        return true;
    }
    static const char* const named[] = {"escape", "space", "return", "f1",  "f2",  "f3",  "f4", "f5",   "f6",   "f7",
                                        "f8",     "f9",    "f10",    "f11", "f12", "tab", "up", "down", "left", "right"};
    for (const char* n : named)
        if (l == n) {
            out = l;
            return true;
        }
    if (l == "back") {  // the phone's back key
        out = "ac back";
        return true;
    }
    return false;
}

}  // namespace

DriveSession::DriveSession(Engine& engine, double frameTime) : engine_(engine), dt_(frameTime) {}

// Registering a name again replaces its handler. Since dispatch() looks here first, a handler can
// also take over the name of a built-in command.
void DriveSession::registerCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

bool DriveSession::parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it cannot use, so the end pointer has to be checked:
    // "12a" yields 12 and still fails, with out already changed. A minus sign is accepted, a plus
    // sign or a leading blank is not, and a number too large for long long gives an error.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool DriveSession::parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
#ifdef __EMSCRIPTEN__
    // No floating-point from_chars there; strtod with from_chars' limits (no blanks, sign or hex).
    if (s.find_first_of(" \t\n\r\f\v+xX") != std::string::npos) return false;
    char* end = nullptr;
    // An overflow such as 1e999 comes back as infinity, which the isfinite test turns into a
    // failure, as from_chars does by its error code.
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
#else
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan". Refusing them here lets callers use plain range
    // comparisons, which a NaN would slip through.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
#endif
}

SceneObject* DriveSession::resolve(const std::string& name) const {
    if (SceneObject* o = engine_.find(name)) return o;
    return engine_.findAny(name);
}

void DriveSession::runFrame() {
    engine_.runFrame(dt_);
    // Queued after the frame, so the frame just run sees the press and the next one the release.
    // Queued together, both would fall into one frame.
    for (auto& e : releaseAfterNextFrame_) engine_.input().queue(e);
    releaseAfterNextFrame_.clear();
}

std::string DriveSession::frameAnswer() {
    return json::Answer()
        .integer("frame", static_cast<long long>(engine_.time().frameCount))
        .integer("scene", engine_.activeSceneIndex())
        .text();
}

std::string DriveSession::handle(const std::string& line) {
    std::istringstream in(line);
    Args words;
    // Words are split at whitespace and there is no quoting, so an object name with a blank in it
    // arrives as two arguments and find refuses it.
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return json::error("empty command");
    // An exception from a command, registered handlers included, becomes an error answer, so one
    // failing command does not end the session. Only types derived from std::exception are caught.
    try {
        return dispatch(words);
    } catch (const std::exception& e) {
        logError("drive command '", words[0], "' failed: ", e.what());
        return json::error(std::string("command failed: ") + e.what());
    }
}

std::string DriveSession::dispatch(const Args& w) {
    const std::string& cmd = w[0];
    const Args a(w.begin() + 1, w.end());
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second(a);
    if (cmd == "step") return cmdStep(a);
    if (cmd == "wait") return cmdWait(a);
    if (cmd == "scene") {
        if (!a.empty()) return json::error("scene takes no arguments");
        return json::Answer().integer("index", engine_.activeSceneIndex()).str("name", engine_.activeSceneName()).text();
    }
    if (cmd == "load") return cmdLoad(a);
    if (cmd == "key") return cmdKey(a);
    if (cmd == "button") return cmdButton(a);
    if (cmd == "mouse") return cmdMouse(a);
    if (cmd == "scroll") return cmdScroll(a);
    if (cmd == "touch") return cmdTouch(a);
    if (cmd == "find") return cmdFind(a);
    if (cmd == "active") return cmdActive(a);
    if (cmd == "pref") return cmdPref(a);
    if (cmd == "timescale") {
        if (a.size() == 1 && a[0] == "holds")
            return json::Answer()
                .num("value", engine_.time().timeScale)
                .raw("holds", json::strings(engine_.timeScale().owners()))
                .text();
        if (!a.empty()) return json::error("usage: timescale [holds]");
        return json::Answer().num("value", engine_.time().timeScale).text();
    }
    if (cmd == "time") {
        if (!a.empty()) return json::error("time takes no arguments");
        const Time& t = engine_.time();
        return json::Answer().num("scene", t.timeSinceLevelLoad).num("game", t.time).num("real", t.unscaledTime).text();
    }
    if (cmd == "log") {
        if (!a.empty()) return json::error("log takes no arguments");
        return json::Answer().raw("lines", json::strings(takeLogLines())).text();
    }
    if (cmd == "net") return cmdNet(a);
    if (cmd == "quit") {
        quit_ = true;
        return json::Answer().text();
    }
    return json::error("unknown command '" + cmd + "'");
}

std::string DriveSession::cmdStep(const Args& a) {
    long long n = 1;
    if (a.size() > 1) return json::error("usage: step N");
    if (a.size() == 1 && !parseInt(a[0], n)) return json::error("step needs a whole number of frames");
    if (n < 1 || n > kMaxFrames) return json::error("step count must be 1 to " + std::to_string(kMaxFrames));
    for (long long i = 0; i < n && !quit_; ++i) {
        runFrame();
        if (engine_.app().quitRequested() || (stopCheck_ && stopCheck_())) break;
    }
    return frameAnswer();
}

std::string DriveSession::cmdWait(const Args& a) {
    double s = 0;
    if (a.size() != 1 || !parseDouble(a[0], s)) return json::error("usage: wait SECONDS");
    if (s < 0 || s > kMaxWait) return json::error("wait must be 0 to 3600 seconds");
    const double until = engine_.time().unscaledTime + s;
    // Count frames rather than sum floats so a wait of k frames' worth runs exactly k frames. The
    // count is checked as a double: a tiny frame time must not overflow the conversion.
    const double count = std::ceil(s / dt_ - 1e-9);
    if (!(count <= static_cast<double>(kMaxFrames)))
        return json::error("wait would run more than " + std::to_string(kMaxFrames) + " frames at this frame time");
    const long long frames = static_cast<long long>(std::max(count, 0.0));
    for (long long i = 0; i < frames && engine_.time().unscaledTime + 1e-9 < until; ++i) {
        runFrame();
        if (engine_.app().quitRequested() || (stopCheck_ && stopCheck_())) break;
    }
    return frameAnswer();
}

std::string DriveSession::cmdLoad(const Args& a) {
    if (a.size() != 1) return json::error("usage: load INDEX|NAME");
    long long idx = 0;
    bool ok;
    // A word that parses as a whole number is taken as an index, never as a name.
    if (parseInt(a[0], idx)) {
        // The int limits are tested before the cast, which would otherwise turn 4294967296 into 0
        // and load scene 0.
        if (idx < INT_MIN || idx > INT_MAX || !engine_.sceneInfo(static_cast<int>(idx)))
            return json::error("unknown scene index " + a[0]);
        ok = engine_.loadScene(static_cast<int>(idx));
    } else {
        if (!engine_.sceneInfo(a[0])) return json::error("unknown scene '" + a[0] + "'");
        ok = engine_.loadScene(a[0]);
    }
    if (!ok) return json::error("scene load refused");
    // Counts like a stepped frame: it moves the clock on and sends any pending releases. The index
    // in the answer is read after it.
    runFrame();
    return json::Answer().integer("index", engine_.activeSceneIndex()).text();
}

std::string DriveSession::cmdKey(const Args& a) {
    if (a.size() != 2) return json::error("usage: key down|up|press KEY");
    std::string k;
    if (!keyName(a[1], k)) return json::error("unknown key '" + a[1] + "'");
    using K = InputEvent::Kind;
    if (a[0] == "down")
        engine_.input().queue({K::KeyDown, k});
    else if (a[0] == "up")
        engine_.input().queue({K::KeyUp, k});
    else if (a[0] == "press") {
        engine_.input().queue({K::KeyDown, k});
        // The release waits for runFrame(), so the key stays down until a frame has run. After
        // "key press a" and "step 2", the first frame has the key down and the second gets the
        // release.
        releaseAfterNextFrame_.push_back({K::KeyUp, k});
    } else
        return json::error("key action must be down, up or press");
    return json::Answer().text();
}

std::string DriveSession::cmdButton(const Args& a) {
    if (a.size() != 2) return json::error("usage: button down|up|press NAME");
    // Checked before the action word, so a wrong name is reported even if the action is wrong as
    // well.
    if (!engine_.input().knownButton(a[1])) return json::error("unknown button '" + a[1] + "'");
    using K = InputEvent::Kind;
    if (a[0] == "down")
        engine_.input().queue({K::ButtonDown, a[1]});
    else if (a[0] == "up")
        engine_.input().queue({K::ButtonUp, a[1]});
    else if (a[0] == "press") {
        engine_.input().queue({K::ButtonDown, a[1]});
        // Released in the same way as a pressed key, after the next frame.
        releaseAfterNextFrame_.push_back({K::ButtonUp, a[1]});
    } else
        return json::error("button action must be down, up or press");
    return json::Answer().text();
}

std::string DriveSession::cmdMouse(const Args& a) {
    using K = InputEvent::Kind;
    if (a.empty()) return json::error("usage: mouse move X Y | down B | up B | delta DX DY");
    if (a[0] == "move" || a[0] == "delta") {
        double x, y;
        if (a.size() != 3 || !parseDouble(a[1], x) || !parseDouble(a[2], y))
            return json::error("usage: mouse " + a[0] + " X Y");
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return json::error("coordinate out of range");
        // Both forms carry two numbers in pixels and differ only in the event kind: a position for
        // move, an offset for delta.
        InputEvent e{a[0] == "move" ? K::MouseMove : K::MouseDelta};
        e.value = vec2(static_cast<float>(x), static_cast<float>(y));
        engine_.input().queue(e);
        return json::Answer().text();
    }
    if (a[0] == "down" || a[0] == "up") {
        long long b;
        if (a.size() != 2 || !parseInt(a[1], b) || (b != 0 && b != 1))
            return json::error("mouse button must be 0 (left) or 1 (right)");
        InputEvent e{a[0] == "down" ? K::MouseDown : K::MouseUp};
        e.index = static_cast<int>(b);
        engine_.input().queue(e);
        return json::Answer().text();
    }
    return json::error("mouse action must be move, down, up or delta");
}

std::string DriveSession::cmdScroll(const Args& a) {
    double d;
    if (a.size() != 1 || !parseDouble(a[0], d) || std::fabs(d) > 1000) return json::error("usage: scroll D");
    InputEvent e{InputEvent::Kind::Scroll};
    // D goes into the vertical part, with either sign; the horizontal part stays 0.
    e.value = vec2(0.f, static_cast<float>(d));
    engine_.input().queue(e);
    return json::Answer().text();
}

std::string DriveSession::cmdTouch(const Args& a) {
    using K = InputEvent::Kind;
    if (a.size() != 4) return json::error("usage: touch down|move|up ID X Y");
    long long id;
    double x, y;
    // Events with the same id belong to one finger, so a script repeats the id from down through
    // move to up. There is no press form: the script sends the up itself, after a step if it
    // should fall in a later frame.
    if (!parseInt(a[1], id) || id < 0 || id > 1000) return json::error("finger id must be 0 to 1000");
    if (!parseDouble(a[2], x) || !parseDouble(a[3], y)) return json::error("touch needs X and Y in pixels");
    if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return json::error("coordinate out of range");
    K kind;
    if (a[0] == "down")
        kind = K::TouchDown;
    else if (a[0] == "move")
        kind = K::TouchMove;
    else if (a[0] == "up")
        kind = K::TouchUp;
    else
        return json::error("touch action must be down, move or up");
    InputEvent e{kind};
    e.index = static_cast<int>(id);
    e.value = vec2(static_cast<float>(x), static_cast<float>(y));
    engine_.input().queue(e);
    return json::Answer().text();
}

std::string DriveSession::cmdFind(const Args& a) {
    if (a.size() != 1) return json::error("usage: find NAME");
    SceneObject* o = resolve(a[0]);
    // A missing object is a normal answer rather than an error, so a script can repeat find until
    // the object appears.
    if (!o) return json::Answer().boolean("found", false).text();
    std::vector<std::string> comps, kids;
    for (auto& c : o->components())
        if (c->alive()) comps.push_back(c->typeName());
    for (Transform* t : o->transform().children()) kids.push_back(t->object().name());
    return json::Answer()
        .boolean("found", true)
        .boolean("active", o->activeInHierarchy())
        .raw("position", json::vec(o->transform().position()))
        .raw("components", json::strings(comps))
        .raw("children", json::strings(kids))
        .text();
}

std::string DriveSession::cmdActive(const Args& a) {
    if (a.size() != 1) return json::error("usage: active NAME");
    SceneObject* o = resolve(a[0]);
    // A missing object and an inactive one both give false; find tells them apart.
    return json::Answer().boolean("active", o && o->activeInHierarchy()).text();
}

std::string DriveSession::cmdPref(const Args& a) {
    if (a.size() == 2 && a[0] == "get") return json::Answer().integer("value", engine_.prefs().getInt(a[1])).text();
    if (a.size() == 3 && a[0] == "set") {
        long long v;
        if (!parseInt(a[2], v)) return json::error("pref value must be a whole number");
        // Tested before the cast to int, which would turn 2147483648 into a negative number and
        // store that.
        if (v < INT32_MIN || v > INT32_MAX) return json::error("pref value must fit in 32 bits");
        engine_.prefs().setInt(a[1], static_cast<int>(v));
        // Read back from the store, so the answer shows what it now holds rather than an echo of
        // the argument.
        return json::Answer().integer("value", engine_.prefs().getInt(a[1])).text();
    }
    return json::error("usage: pref get KEY | pref set KEY VALUE");
}

std::string DriveSession::cmdNet(const Args& a) {
    if (a.size() != 1 || (a[0] != "online" && a[0] != "offline")) return json::error("usage: net online|offline");
    // "online" is reported as a local network connection; the command has no word for another
    // kind.
    engine_.app().overrideReachability(a[0] == "online" ? Reachability::ViaLocalArea : Reachability::NotReachable);
    return json::Answer().text();
}

}  // namespace sp
