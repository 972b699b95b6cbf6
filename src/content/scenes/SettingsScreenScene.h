// The settings screen's objects, built over whatever scene is showing.
#pragma once

namespace sp {

class Engine;
class SceneObject;

/// A canvas over everything with the settings pages and the touch layout editor; its root carries
/// the SettingsScreen.
SceneObject& buildSettingsScreen(Engine& engine);

}  // namespace sp
