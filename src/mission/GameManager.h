// The mission controller on "EnemyManager": starts the mission and its timer, shows kills against
// the level's target, opens the result dialog 3 s after the winning kill or a failure, runs the
// pause dialog, and (second half) pays coins, counts head shots, slides the wave banner and runs
// the rewarded health offer.
#pragma once

#include <array>
#include <string>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/ui/Sprite.h"

namespace sp {

class AudioSource;
class GameTimer;
class KitPlayer;
class SceneObject;
class StaticReset;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui

class GameManager : public Component {
public:
    GameManager();

    /// The controller of the loaded scene (cached while alive), or nullptr.
    static GameManager* Instance();
    /// Seconds of mission time per level; rebuilt by each controller's first frame.
    static std::array<int, 20> timerPerlevel;

    Ref<ui::Button> Restart_gameOver{"Restart_gameOver"};
    Ref<ui::Button> Mainmenu_gameover{"Mainmenu_gameover"};
    Ref<ui::Button> Mainmenu_pause{"Mainmenu_pause"};
    Ref<ui::Button> Restart_gamepause{"Restart_gamepause"};
    Ref<ui::Button> Next_button{"Next_button"};
    Ref<ui::Button> Resume_button{"Resume_button"};
    Ref<ui::Button> Pause_button{"Pause_button"};
    Ref<ui::Text> text_kill{"text_kill"};
    Ref<SceneObject> game_pause_dialog{"game_pause_dialog"};
    Ref<SceneObject> game_over_dialog{"game_over_dialog"};
    /// Holds the result dialog's headline image; the scene's picture is the win picture.
    Ref<SceneObject> game_over_dialog_image{"game_over_dialog_image"};

private:
    Ref<SceneObject> timer;

public:
    ui::Sprite levelFailedImage;
    ClipPtr button_clicksound;

protected:
    Ref<AudioSource> click_source;

public:
    /// Level number - 1: the row of the level tables.
    int currentLevel = 0;

private:
    int totalKill = 0;
    static Ref<GameManager> _instance;
    static StaticReset reset_;
    Ref<KitPlayer> KitPlayerComponent;
    Ref<GameTimer> gametimerRef;

public:
    // Result dialog and HUD effects.
    Ref<ui::Text> game_overTimer{"game_overTimer"};
    Ref<ui::Text> game_overHeadShot{"game_overHeadShot"};
    Ref<ui::Text> game_overTotolKill{"game_overTotolKill"};
    Ref<ui::Text> game_overReward{"game_overReward"};
    /// Coin and head-shot picture: a canvas image with an Animation whose clip "effectClip" plays on
    /// creation; its length is how long the picture stays.
    Template effectImage;
    std::string effectClip = "Effect";
    /// The rewarded offer; its second child carries the countdown ring image (fill amount).
    Ref<SceneObject> rewardedDialog{"rewardedDialog"};
    /// The wave banner; its first child carries the wave's text.
    Ref<SceneObject> waveIndicator{"waveIndicator"};

private:
    Ref<SceneObject> cacheHeadShot;
    Ref<SceneObject> cacheCoins;

public:
    ui::Sprite headshotImg;
    ui::Sprite threecoinsImage;
    ui::Sprite sixcoinsImage;
    ui::Sprite ninecoinsImage;

private:
    Ref<ui::RectTransform> effectRect;
    int totalHeadShots = 0;
    int totalCoins = 0;
    bool showrewarded = false;

public:
    /// Starts after 3 s of game time; shows the failure dialog, banks the coins and freezes time.
    /// A second start (time out and death both) does nothing.
    Routine Failed_Dialog();
    void Pause_buttonclick();
    void Resume_buttonclick();
    void Restart_buttonclick();
    void Next_buttonClick();
    void Mainmenu_buttonClick();

    /// points 9, 6 or 3: the matching coin picture and that many coins; anything else a bare picture.
    void ShowCoinsEffect(int points);
    void ShowHeadShotEffect();
    /// Arms the spawner's wave banner with this controller's handler.
    void ShowEnemyWave();
    /// Opens the rewarded offer and stops game time; it closes after 4.75 s of real time.
    void ShowRewardedDialog();
    void GiveReward();
    /// The rewarded video's result: 2 (finished) closes the offer and heals 80 hit points.
    void GiveRewardToUser(int result);

    // Read-outs for tests and the drive protocol.
    int coins() const { return totalCoins; }
    int headShots() const { return totalHeadShots; }
    int kills() const { return totalKill; }
    bool offerOpen() const { return showrewarded; }
    bool resultShown() const { return resultShown_; }
    GameTimer* gameTimer() const { return gametimerRef.get(); }
    SceneObject* lastHeadShotPicture() const { return cacheHeadShot.get(); }
    SceneObject* lastCoinPicture() const { return cacheCoins.get(); }

    /// The mission is won (kills reached the target) or its failure has begun.
    bool decided() const { return won_ || failureStarted_; }

    void awake() override;
    void start() override;
    /// Once per frame: the kill label, the win test and the offer countdown.
    void update() override;
    /// Leaving the window or the app opens the pause dialog.
    void onApplicationPause(bool paused) override;

    // The controller's holds on game time.
    static constexpr const char* kPauseHold = "pause dialog";
    static constexpr const char* kOfferHold = "rewarded offer";
    static constexpr const char* kResultHold = "result dialog";
    /// Leaving a won mission before its result dialog still keeps the result.
    void onDestroy() override;

private:
    void openPauseDialog();
    /// Escape (the phone's back key) opens and closes the pause dialog.
    void escapeKey();
    void ShowTargets_OnGame(int died, int totalEnemies);
    void CreateDelay_GameComplete();
    Routine GiveDelay();
    void Score_Board();
    void bankCoins();
    void unlockNextLevel();
    void bannerHandler(int wave);
    void bannerDone();
    void placeBannerReady();
    static float bannerTravel(const ui::RectTransform& banner);
    void offerCountdown();
    void closeOffer();
    SceneObject* effectPicture();
    void click();
    void wire(Ref<ui::Button>& button, void (GameManager::*op)());
    void hideGrandchild(int child);

    bool failureStarted_ = false;
    bool resultShown_ = false;
    bool won_ = false;
    bool banked_ = false;
    bool unlocked_ = false;
    bool bannerSliding_ = false;
};

}  // namespace sp
