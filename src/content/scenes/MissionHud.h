// The mission HUD and its dialogs, shared by both mission maps: kill count, countdown, pause
// button, wave banner, effect panel, the rewarded health offer, the pause and the result dialogs.
// Every object a controller field refers to is named after that field.
#pragma once

#include "platform/engine/Template.h"
#include "platform/ui/Sprite.h"

namespace sp {

class Engine;
class SceneObject;

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

/// What buildMissionHud made; never null. Dialogs start inactive.
struct MissionHud {
    SceneObject* canvas = nullptr;  ///< "Canvas"
    ui::Text* text_kill = nullptr;
    ui::Text* timerText = nullptr;  ///< "TimerText"
    ui::Button* Pause_button = nullptr;
    SceneObject* effectsPanel = nullptr;    ///< "EffectsPanal", parent of the coin and head-shot pictures
    SceneObject* waveIndicator = nullptr;   ///< child 0 holds the wave's text
    SceneObject* rewardedDialog = nullptr;  ///< child 1 holds the countdown ring
    ui::Image* rewardedRing = nullptr;
    ui::Button* GiveReward = nullptr;
    SceneObject* game_pause_dialog = nullptr;
    ui::Button* Resume_button = nullptr;
    ui::Button* Mainmenu_pause = nullptr;
    ui::Button* Restart_gamepause = nullptr;
    /// Child 1's first child (Next_button) hides after the last level is won; child 2's first
    /// child (the stars) hides after a loss.
    SceneObject* game_over_dialog = nullptr;
    ui::Image* game_over_dialog_image = nullptr;  ///< shows the win headline until a loss swaps it
    ui::Text* game_overTimer = nullptr;
    ui::Text* game_overHeadShot = nullptr;
    ui::Text* game_overTotolKill = nullptr;
    ui::Text* game_overReward = nullptr;
    ui::Button* Restart_gameOver = nullptr;
    ui::Button* Mainmenu_gameover = nullptr;
    ui::Button* Next_button = nullptr;
};

/// Builds the HUD canvas (drawn over the player's own HUD) into the current scene.
MissionHud buildMissionHud(Engine& engine);

/// The coin or head-shot picture shown on the effect panel: an image that pops in, hangs and
/// shrinks away through its one animation clip, kEffectClip, which plays as soon as it is enabled.
Template effectPictureTemplate();
inline constexpr const char* kEffectClip = "EffectPop";
/// Seconds the effect clip runs.
inline constexpr float kEffectSeconds = 1.4f;

/// The result dialog's headline: "MISSION COMPLETE" on a gold ribbon or "MISSION FAILED" on a red one.
ui::Sprite missionHeadlineSprite(bool won);

}  // namespace sp
