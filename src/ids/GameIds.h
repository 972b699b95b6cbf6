// The ids the game's parts share: its scenes by build index and name, and the keys it stores.
// Header only, below every subsystem, so the front end, the mission, the arena, the ads, the
// content and the app read one list and none of them has to include another for it.
#pragma once

#include <string>

namespace sp::ids {

// Scenes by build index; the app registers each under its name.
inline constexpr int kSplashScene = 0;
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr int kMainMenuScene = 1;
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kGunShopScene = 2;
inline constexpr const char* kGunShopSceneName = "GunSelection";
inline constexpr int kLevelSelectionScene = 3;
inline constexpr const char* kLevelSelectionSceneName = "LevelSelection";
/// The mission map of levels 1-10.
inline constexpr int kMissionCompoundScene = 4;
inline constexpr const char* kMissionCompoundSceneName = "MissionCompound";
/// The mission map of levels 11-20.
inline constexpr int kMissionYardScene = 5;
inline constexpr const char* kMissionYardSceneName = "MissionYard";
inline constexpr int kArenaScene = 6;
inline constexpr const char* kArenaSceneName = "Arena";
/// A development map for trying the first-person kit; no screen leads to it.
inline constexpr int kKitTestScene = 7;
inline constexpr const char* kKitTestSceneName = "KitTest";

// Keys of the preference store.
/// The level the next mission plays, 1-20.
inline constexpr const char* kCurrentLevel = "currentLevel";
/// levels<n> = 1: level n is open.
inline constexpr const char* kLevelsPrefix = "levels";
/// RoboScene<n> = 1: level n ends with the boss robot.
inline constexpr const char* kRoboScenePrefix = "RoboScene";
/// The player's balance of reward points.
inline constexpr const char* kTotalReward = "TotalReward";
/// Car<gun> = 1: shop gun 0-3 is bought (gun 0 is the starter, always owned).
inline constexpr const char* kCarPrefix = "Car";
/// Weapon position the player starts a mission with, 1-4 (the shop guns 0-3).
inline constexpr const char* kEquipGuns = "EquipGuns";
/// Seconds the last mission took.
inline constexpr const char* kMinutesAndSeconds = "MinutesAndSeconds";
/// Robots killed, which picks the arena's robot.
inline constexpr const char* kScore = "Score";
/// The consent question was answered.
inline constexpr const char* kConscentToggle = "Conscent_toggle";
/// The player agreed to ads chosen for them.
inline constexpr const char* kUserBasedAds = "UserBasedADS";
/// Sound on (1) or off (0).
inline constexpr const char* kAudio = "audio";

/// A numbered key: the prefix followed directly by n in decimal ("levels7").
inline std::string key(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace sp::ids
