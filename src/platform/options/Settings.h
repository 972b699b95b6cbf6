// The player's options, read typed from the preference store. Every option is an integer under a
// key that starts with "opt." (fractions are stored times 100); a missing or out-of-range value
// reads as the option's default and is logged once. Cheap enough to read every frame: the store
// answers from memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace sp {

class Engine;

/// One option: its key, default and the range a stored value must lie in (both ends included).
struct OptionKey {
    const char* key;
    int fallback;
    int min;
    int max;
};

namespace opt {
// Look speed multipliers, times 100, per device and axis.
inline constexpr OptionKey kLookMouseX{"opt.lookMouseX", 100, 10, 400};
inline constexpr OptionKey kLookMouseY{"opt.lookMouseY", 100, 10, 400};
inline constexpr OptionKey kLookTouchX{"opt.lookTouchX", 100, 30, 300};
inline constexpr OptionKey kLookTouchY{"opt.lookTouchY", 100, 30, 300};
inline constexpr OptionKey kLookPadX{"opt.lookPadX", 100, 10, 400};
inline constexpr OptionKey kLookPadY{"opt.lookPadY", 100, 10, 400};
inline constexpr OptionKey kInvertY{"opt.invertY", 0, 0, 1};
// Master volume, percent.
inline constexpr OptionKey kVolume{"opt.volume", 100, 0, 100};
inline constexpr OptionKey kMute{"opt.mute", 0, 0, 1};
// Aim assist: look slowdown over a target and auto-fire, per device.
inline constexpr OptionKey kSlowMouse{"opt.assistMouse", 0, 0, 1};
inline constexpr OptionKey kSlowTouch{"opt.assistTouch", 1, 0, 1};
inline constexpr OptionKey kSlowPad{"opt.assistPad", 1, 0, 1};
inline constexpr OptionKey kFireMouse{"opt.autoFireMouse", 0, 0, 1};
inline constexpr OptionKey kFireTouch{"opt.autoFireTouch", 1, 0, 1};
inline constexpr OptionKey kFirePad{"opt.autoFirePad", 1, 0, 1};
// The mission's aim, per device: 0 held while the button is, 1 toggled by each press.
inline constexpr OptionKey kAimToggleTouch{"opt.aimToggleTouch", 1, 0, 1};
inline constexpr OptionKey kAimTogglePad{"opt.aimTogglePad", 0, 0, 1};
inline constexpr OptionKey kAimToggleMouse{"opt.aimToggleMouse", 0, 0, 1};
// Touch layout.
inline constexpr OptionKey kLeftHanded{"opt.leftHanded", 0, 0, 1};
inline constexpr OptionKey kButtonSize{"opt.buttonSize", 100, 70, 160};
inline constexpr OptionKey kButtonOpacity{"opt.buttonOpacity", 80, 20, 100};
// Graphics. Anti-aliasing: 0 off, 1 on. Frame cap: 30, 60, or 0 for the display's rate.
inline constexpr OptionKey kShadows{"opt.shadows", 1, 0, 1};
inline constexpr OptionKey kAntiAliasing{"opt.aa", 1, 0, 1};
inline constexpr OptionKey kFrameCap{"opt.frameCap", 0, 0, 60};
inline constexpr OptionKey kShowFps{"opt.showFps", 0, 0, 1};
#ifdef __EMSCRIPTEN__
// A browser game asks for the whole screen at the first tap unless the player says otherwise.
inline constexpr OptionKey kFullscreen{"opt.fullscreen", 1, 0, 1};
#else
inline constexpr OptionKey kFullscreen{"opt.fullscreen", 0, 0, 1};
#endif
/// The 3D view's detail: 0 auto (full quality, a render scale that follows the frame time), 1 full,
/// 2 a render scale of 3/4, 3 that with a 512 shadow map and at most 4 lamps.
inline constexpr OptionKey kDetail{"opt.detail", 0, 0, 3};
}  // namespace opt

enum class LookDevice { Mouse, Touch, Pad };

/// What the renderer is asked for; the app connects it to the renderer's own settings.
struct RenderQuality {
    bool shadows = true;
    bool antiAliasing = true;
    int detail = 0;  ///< opt::kDetail
    bool operator==(const RenderQuality&) const = default;
};

/// Names of the on-screen touch controls whose place the player can change.
const std::vector<std::string>& touchControlNames();

/// Every option above.
const std::vector<OptionKey>& optionKeys();

class Settings {
public:
    explicit Settings(Engine& engine) : engine_(engine) {}

    /// The stored value, or the default (logged once per key) when missing or out of range.
    int get(const OptionKey& k) const;
    /// Clamps into the key's range and stores.
    void set(const OptionKey& k, int value);
    bool flag(const OptionKey& k) const { return get(k) != 0; }
    void setFlag(const OptionKey& k, bool on) { set(k, on ? 1 : 0); }
    /// Stored hundredths as a fraction.
    float fraction(const OptionKey& k) const { return static_cast<float>(get(k)) / 100.f; }
    void setFraction(const OptionKey& k, float v);

    /// Horizontal (x) and vertical (y) look multipliers of a device.
    vec2 look(LookDevice d) const;
    bool invertY() const { return flag(opt::kInvertY); }
    bool aimSlowdown(LookDevice d) const;
    bool autoFire(LookDevice d) const;

    /// The gain the game plays at: 0 when muted.
    float volume() const { return flag(opt::kMute) ? 0.f : fraction(opt::kVolume); }
    RenderQuality renderQuality() const { return {flag(opt::kShadows), flag(opt::kAntiAliasing), get(opt::kDetail)}; }
    /// Frames per second to hold to; 0 follows the display.
    int frameCap() const;

    /// A control's centre as a fraction of the screen (x right, y down), if the player moved it.
    std::optional<vec2> controlPosition(const std::string& control) const;
    void setControlPosition(const std::string& control, vec2 fraction);
    /// Forgets every moved control.
    void resetLayout();

    static std::string positionKey(const std::string& control, char axis);
    /// Whether key is an option (or a control's place) and value one it may hold.
    static bool validStored(const std::string& key, int value);

private:
    int read(const OptionKey& k) const;

    Engine& engine_;
};

}  // namespace sp
