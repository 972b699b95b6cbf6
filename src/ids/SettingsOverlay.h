// The settings overlay, which the front end, the mission and the arena open over themselves. While
// it is up, Back (Escape, the phone's back key, the pad's B) belongs to it: screens under it leave
// the key alone.
#pragma once

#include "platform/engine/Engine.h"

namespace sp {

/// The settings overlay's root object.
inline constexpr const char* kSettingsOverlay = "SettingsCanvas";

inline bool settingsOverlayOpen(const Engine& engine) { return engine.find(kSettingsOverlay) != nullptr; }

}  // namespace sp
