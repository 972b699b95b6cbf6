// Where the on-screen touch controls sit: a default place per control as a fraction of the screen,
// the player's own places from the options, the left-handed mirror, and a size that never falls
// under a thumb's width on the display at hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace sp {

class Engine;
class Settings;

/// One placeable control.
struct TouchSlot {
    std::string name;
    /// Centre as a fraction of the screen: x rightwards, y downwards (right-handed layout).
    vec2 centre{0.5f};
    /// Canvas units at button size 1; for an area ("look"), its extent as a fraction of the screen.
    vec2 size{100.f};
    /// An area stretches over part of the screen instead of being a button.
    bool area = false;
    /// Follows the left-handed mirror (pause stays in its corner, clear of the readouts).
    bool mirrors = true;
};

/// The default layout, one slot per name of touchControlNames().
const std::vector<TouchSlot>& defaultTouchLayout();
const TouchSlot* findTouchSlot(const std::string& name);

/// The smallest hit area in inches; a thumb misses anything smaller.
inline constexpr float kMinTouchInches = 0.4f;
/// Display density assumed when the system does not say (a phone's baseline).
inline constexpr float kFallbackDpi = 160.f;

/// The centre of a control as shown now: the player's place or the default, mirrored for the
/// left-handed.
vec2 touchSlotCentre(const Settings& options, const TouchSlot& slot);
/// Mirrors a fraction of the screen left to right when on.
vec2 mirrorIf(bool on, vec2 fraction);
/// A button's side in canvas units: its size times the player's button size, at least
/// kMinTouchInches on this display.
float touchButtonSide(Engine& engine, const Settings& options, float baseSize, float canvasScale);

/// Where every control of defaultTouchLayout() is shown, as fractions of the screen (y down): its
/// place (touchSlotCentre), except that buttons left at their default place move apart, inside the
/// screen, where the display's least size would make them touch (a small phone). Player-placed
/// buttons and fire, the cluster's anchor, stay put. canvasUnits is the canvas's size.
std::vector<vec2> shownTouchCentres(Engine& engine, const Settings& options, vec2 canvasUnits, float canvasScale);
/// The same for one control: its shown centre.
vec2 shownTouchCentre(Engine& engine, const Settings& options, const TouchSlot& slot, vec2 canvasUnits,
                      float canvasScale);

/// Keeps its object (a canvas element) at its control's place and size. Checked late every frame,
/// so option changes and screen resizes show at once; worked out again only when the options, the
/// display, the canvas scale, the control or the element's rect changed since.
class KitTouchLayoutItem : public Component {
public:
    /// A name of touchControlNames().
    std::string control;

    void lateUpdate() override;

private:
    struct Placed {
        uint64_t prefs = 0;
        float dpi = 0.f, canvasScale = 0.f;
        vec2 canvasSize{0.f};
        std::string control;
        const void* rect = nullptr;
        vec2 anchorMin{0.f}, anchorMax{0.f}, sizeDelta{0.f}, anchoredPosition{0.f}, pivot{0.f};
        bool operator==(const Placed&) const = default;
    };
    std::optional<Placed> placed_;
};

}  // namespace sp
