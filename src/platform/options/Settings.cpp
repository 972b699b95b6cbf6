#include "platform/options/Settings.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

namespace {
constexpr int kUnmoved = -1;
}  // namespace

const std::vector<std::string>& touchControlNames() {
    static const std::vector<std::string> names{"stick",   "look",   "fire",  "aim", "reload",
                                                "grenade", "weapon", "pause", "jump"};
    return names;
}

const std::vector<OptionKey>& optionKeys() {
    using namespace opt;
    static const std::vector<OptionKey> keys{
        kLookMouseX, kLookMouseY,     kLookTouchX,   kLookTouchY,     kLookPadX,   kLookPadY,   kInvertY,
        kVolume,     kMute,           kSlowMouse,    kSlowTouch,      kSlowPad,    kFireMouse,  kFireTouch,
        kFirePad,    kAimToggleTouch, kAimTogglePad, kAimToggleMouse, kLeftHanded, kButtonSize, kButtonOpacity,
        kShadows,    kAntiAliasing,   kFrameCap,     kShowFps,        kFullscreen, kDetail};
    return keys;
}

bool Settings::validStored(const std::string& key, int value) {
    for (const OptionKey& k : optionKeys())
        if (key == k.key) return value >= k.min && value <= k.max;
    for (const std::string& c : touchControlNames())
        if (key == positionKey(c, 'x') || key == positionKey(c, 'y'))
            return value == kUnmoved || (value >= 0 && value <= 100);
    return false;
}

int Settings::get(const OptionKey& k) const {
    // Options are read many times a frame and change rarely: a look-up by text key each time cost
    // a few percent of a mission frame.
    Engine::OptionCache& cache = engine_.optionCache();
    const uint64_t changes = engine_.prefs().changeCount();
    if (cache.changes != changes) {
        cache.changes = changes;
        cache.values.clear();
    }
    for (const auto& [key, value] : cache.values)
        if (key == k.key) return value;
    const int v = read(k);
    cache.values.emplace_back(k.key, v);
    return v;
}

int Settings::read(const OptionKey& k) const {
    const std::optional<int> stored = engine_.prefs().findInt(k.key);
    if (!stored) return k.fallback;
    const int v = *stored;
    if (v >= k.min && v <= k.max) return v;
    engine_.reportOnce(concat("option:", k.key, ":", v),
                       concat("option ", k.key, " holds ", v, ", outside ", k.min, "..", k.max, "; using ", k.fallback));
    return k.fallback;
}

void Settings::set(const OptionKey& k, int value) { engine_.prefs().setInt(k.key, std::clamp(value, k.min, k.max)); }

void Settings::setFraction(const OptionKey& k, float v) {
    if (!std::isfinite(v)) return;
    set(k, static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f) * 100.f)));
}

vec2 Settings::look(LookDevice d) const {
    switch (d) {
        case LookDevice::Mouse: return {fraction(opt::kLookMouseX), fraction(opt::kLookMouseY)};
        case LookDevice::Touch: return {fraction(opt::kLookTouchX), fraction(opt::kLookTouchY)};
        case LookDevice::Pad: return {fraction(opt::kLookPadX), fraction(opt::kLookPadY)};
    }
    return vec2(1.f);
}

bool Settings::aimSlowdown(LookDevice d) const {
    return flag(d == LookDevice::Mouse ? opt::kSlowMouse : d == LookDevice::Touch ? opt::kSlowTouch : opt::kSlowPad);
}

bool Settings::autoFire(LookDevice d) const {
    return flag(d == LookDevice::Mouse ? opt::kFireMouse : d == LookDevice::Touch ? opt::kFireTouch : opt::kFirePad);
}

int Settings::frameCap() const {
    const int v = get(opt::kFrameCap);
    if (v == 0 || v == 30 || v == 60) return v;
    engine_.reportOnce(concat("option:", opt::kFrameCap.key, ":", v),
                       concat("option ", opt::kFrameCap.key, " holds ", v, "; only 0, 30 and 60 are caps, using 0"));
    return 0;
}

std::string Settings::positionKey(const std::string& control, char axis) {
    return concat("opt.pos.", control, ".", axis);
}

std::optional<vec2> Settings::controlPosition(const std::string& control) const {
    const std::string kx = positionKey(control, 'x'), ky = positionKey(control, 'y');
    PrefStore& p = engine_.prefs();
    if (!p.hasKey(kx) || !p.hasKey(ky)) return std::nullopt;
    const int vx = p.getInt(kx), vy = p.getInt(ky);
    if (vx == kUnmoved || vy == kUnmoved) return std::nullopt;
    if (vx < 0 || vx > 100 || vy < 0 || vy > 100) {
        engine_.reportOnce(concat("option:", kx, ":", vx, ":", vy), concat("option ", kx, "/", ky, " holds ", vx, ",", vy,
                                                                           ", outside 0..100; using the default place"));
        return std::nullopt;
    }
    return vec2(static_cast<float>(vx), static_cast<float>(vy)) / 100.f;
}

void Settings::setControlPosition(const std::string& control, vec2 f) {
    if (!std::isfinite(f.x) || !std::isfinite(f.y)) return;
    PrefStore& p = engine_.prefs();
    p.setInt(positionKey(control, 'x'), static_cast<int>(std::lround(std::clamp(f.x, 0.f, 1.f) * 100.f)));
    p.setInt(positionKey(control, 'y'), static_cast<int>(std::lround(std::clamp(f.y, 0.f, 1.f) * 100.f)));
}

void Settings::resetLayout() {
    // The store has no erase, so a reset stores a marker that reads as "not moved".
    PrefStore& p = engine_.prefs();
    for (const std::string& c : touchControlNames()) {
        p.setInt(positionKey(c, 'x'), kUnmoved);
        p.setInt(positionKey(c, 'y'), kUnmoved);
    }
}

}  // namespace sp
