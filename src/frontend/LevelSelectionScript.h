// Level and mode selection: ten level buttons standing for the levels of the current mode (1-10 or
// 11-20), their lock overlays, the selected level's mission text and the coin balance. Play stores
// the level and its robot flag and loads the mission map; Back returns to the gun shop.
#pragma once

#include <array>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class SceneObject;
class Transform;
namespace ui {
class Text;
}  // namespace ui

class LevelSelectionScript : public Component {
public:
    static constexpr int kLevelCount = 20;
    static constexpr int kButtonCount = 10;

    LevelSelectionScript();

    /// Lock overlays in button order: element i covers button i (level startIndex + i).
    std::vector<Ref<Transform>> locks;
    /// Switched on just before a mission map is loaded.
    Ref<SceneObject> Loading{"Loading"};
    /// Played once on this object's audio source by every button operation.
    ClipPtr Click;
    /// The selected level's mission text.
    Ref<ui::Text> levelTarget{"levelTarget"};
    /// The coin balance.
    Ref<ui::Text> score{"score"};

private:
    std::array<int, kLevelCount> enemyPerLevel{};
    int temp = 0;
    int startIndex = 1;
    bool bigRoboMission = false;

public:
    // Button operations.
    /// Selects level button t (0-9) of the current mode: its mission text and robot flag. Locks are
    /// not consulted here.
    void CheckLevelIslocked(int t);
    /// 0 shows levels 1-10, anything else 11-20; the selected button position stays.
    void ModeSelection(int mode);
    /// Starts the selected level when it is unlocked.
    void Play();
    void Back();
    /// Shows the lock overlays of the current mode.
    void SetLock();

    /// First frame: unlocks level 1, asks for the auto interstitial, shows balance and level 1's text.
    void start() override;
    /// Escape (the phone's back key) is the Back button.
    void update() override;

    // Read-outs for tests and the screen's captions.
    int selectedButton() const { return temp; }
    /// Number of the first level of the current mode: 1 or 11.
    int firstLevel() const { return startIndex; }
    int selectedLevel() const { return startIndex + temp; }
    bool robotMission() const { return bigRoboMission; }

private:
    void click();
    bool loading_ = false;
};

}  // namespace sp
