#include "mission/GameManager.h"

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "ids/SettingsOverlay.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "mission/GameTimer.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticState.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sp {

std::array<int, 20> GameManager::timerPerlevel{};
Ref<GameManager> GameManager::_instance;
StaticReset GameManager::reset_{[] {
    timerPerlevel = {};
    _instance = nullptr;
}};

namespace {
constexpr float kResultDelay = 3.f;  // seconds of game time from the ending to the result dialog
}  // namespace

GameManager::GameManager() {
    exposeRoutine("Failed_Dialog", [this] { return Failed_Dialog(); });
    exposeRoutine("GiveDelay", [this] { return GiveDelay(); });
    // ShowTargets_OnGame invokes this one by its string, so both spellings must change together.
    exposeMethod("CreateDelay_GameComplete", [this] { CreateDelay_GameComplete(); });
    exposeMethod("Pause_buttonclick", [this] { Pause_buttonclick(); });
    exposeMethod("Resume_buttonclick", [this] { Resume_buttonclick(); });
    exposeMethod("Restart_buttonclick", [this] { Restart_buttonclick(); });
    exposeMethod("Next_buttonClick", [this] { Next_buttonClick(); });
    exposeMethod("Mainmenu_buttonClick", [this] { Mainmenu_buttonClick(); });
    exposeMethod("ShowCoinsEffect", [this](const MessageArg& a) { ShowCoinsEffect(messageInt(a, -1)); });
    exposeMethod("ShowHeadShotEffect", [this] { ShowHeadShotEffect(); });
    exposeMethod("ShowEnemyWave", [this] { ShowEnemyWave(); });
    exposeMethod("ShowRewardedDialog", [this] { ShowRewardedDialog(); });
    exposeMethod("GiveReward", [this] { GiveReward(); });
    exposeMethod("GiveRewardToUser", [this](const MessageArg& a) { GiveRewardToUser(messageInt(a, -1)); });
}

GameManager* GameManager::Instance() {
    if (GameManager* g = _instance.get()) return g;
    Engine* e = Engine::current();
    _instance = e ? e->findObjectOfType<GameManager>() : nullptr;
    return _instance.get();
}

// Without this, a map loaded after an ended mission would begin with isgameover still true: update
// would return before counting kills, and the spawner would create no waves.
void GameManager::awake() { Constants::resetForMission(); }

// The handler captures a Ref instead of this, so a click that arrives after the controller has
// gone does nothing. A missing button is logged and the others are still wired.
void GameManager::wire(Ref<ui::Button>& button, void (GameManager::*op)()) {
    if (ui::Button* b = button.get()) {
        Ref<GameManager> self(this);
        b->onClick.add([self, op] {
            if (GameManager* g = self.get()) (g->*op)();
        });
    } else {
        logWarning("GameManager: no ", button.label(), " button to wire");
    }
}

void GameManager::start() {
    currentLevel = Constants::missionLevel(engine()) - 1;
    click_source = &object().addComponent<AudioSource>();
    // The click is a flat UI sound: no fall-off with distance.
    click_source->spatialBlend = 0.f;
    if (SceneObject* panel = engine().find("EffectsPanal")) effectRect = panel->getComponent<ui::RectTransform>();
    if (!effectRect) logWarning("GameManager: no \"EffectsPanal\" panel; coin and head-shot pictures are not shown");
    timerPerlevel = Constants::kTimerPerLevel;
    wire(Pause_button, &GameManager::Pause_buttonclick);
    wire(Resume_button, &GameManager::Resume_buttonclick);
    wire(Mainmenu_pause, &GameManager::Mainmenu_buttonClick);
    wire(Mainmenu_gameover, &GameManager::Mainmenu_buttonClick);
    wire(Restart_gameOver, &GameManager::Restart_buttonclick);
    wire(Restart_gamepause, &GameManager::Restart_buttonclick);
    wire(Next_button, &GameManager::Next_buttonClick);

    SceneObject& t = engine().createObject("Missiontime");
    timer = &t;
    GameTimer& gt = t.addComponent<GameTimer>();
    gametimerRef = &gt;
    gt.start_time = static_cast<float>(timerPerlevel[static_cast<size_t>(currentLevel)]);
    gt.start_timer = true;
    gt.offset_time = gt.start_time + static_cast<float>(engine().time().timeSinceLevelLoad);

    SceneObject* cam = engine().findWithTag("MainCamera");
    KitCameraRig* rig = cam ? cam->getComponent<KitCameraRig>() : nullptr;
    SceneObject* body = rig ? rig->player() : nullptr;
    KitPlayerComponent = body ? body->getComponent<KitPlayer>() : nullptr;
    if (!KitPlayerComponent) logWarning("GameManager: no KitPlayer on the main camera's player; the offer cannot heal");
}

void GameManager::update() {
    // Comes first because Escape must also close the pause dialog, and the pause test below ends
    // the frame.
    escapeKey();
    // The window can change width at any time; the waiting banner stays out of sight.
    if (!bannerSliding_) placeBannerReady();
    if (Constants::Isgamepaused) return;
    // An offer open when the mission ends must still run out, or time stays frozen.
    offerCountdown();
    if (Constants::isgameover) return;
    if (Enemy* spawner = Enemy::Instance())
        ShowTargets_OnGame(spawner->TotalDied(), spawner->TotalEnemies());
    else
        engine().reportOnce("GameManager:spawner", "GameManager: no Enemy spawner in this scene; kills are not counted");
}

// Also runs after a win whose dialog was shown; unlocked_ then turns the second unlock into
// nothing. A mission that was not won leaves at once and unlocks no level.
void GameManager::onDestroy() {
    if (!won_) return;
    bankCoins();
    unlockNextLevel();
}

void GameManager::ShowTargets_OnGame(int died, int totalEnemies) {
    if (ui::Text* label = text_kill.get()) label->text = concat(died, " / ", totalEnemies);
    totalKill = died;
    // Two kills in one frame can pass the target; on a robot level the boss has to fall as well.
    const Enemy* spawner = Enemy::Instance();
    if (died >= totalEnemies && (!spawner || spawner->bossDown())) {
        won_ = !failureStarted_;  // a failure already under way stands
        invoke("CreateDelay_GameComplete", kResultDelay);
        Constants::isgameover = true;
        if (showrewarded) closeOffer();
    }
}

// Hides the first child of the dialog's child at this index; if either is absent, the dialog stays
// as it is.
void GameManager::hideGrandchild(int child) {
    Transform* c = game_over_dialog->transform().child(child);
    Transform* g = c ? c->child(0) : nullptr;
    if (g)
        g->object().setActive(false);
    else
        logWarning("GameManager: the result dialog has no element ", child, "/0 to hide");
}

void GameManager::CreateDelay_GameComplete() {
    // A failure dialog that opened first keeps the mission lost and its coins banked once.
    if (resultShown_) return;
    resultShown_ = true;
    game_over_dialog->setActive(true);
    Score_Board();
    unlockNextLevel();
    if (currentLevel > 18) hideGrandchild(1);
    // A pad's focus starts on the way on: NEXT, or the menu where there is no next level.
    if (ui::PadFocus* focus = ui::PadFocus::of(engine())) {
        ui::Button* next = Next_button.get();
        focus->prefer(next && next->object().activeInHierarchy() ? next : Mainmenu_gameover.get());
    }
    if (adstest* ads = adstest::Instance()) startRoutine(ads->ShowVideoAd());
}

Routine GameManager::Failed_Dialog() {
    // Time out and death can both report the failure; only the first one counts.
    if (failureStarted_) co_return;
    failureStarted_ = true;
    if (showrewarded) closeOffer();  // no offer for a player who is out
    // isgameover is still false during this wait, so kills are counted and the pause dialog can
    // open. failureStarted_ is already set, which keeps a target reached now from setting won_.
    co_await wait::seconds(kResultDelay);
    if (resultShown_) co_return;  // the win dialog came first
    resultShown_ = true;
    game_over_dialog->setActive(true);
    Score_Board();
    if (SceneObject* img = game_over_dialog_image.get()) {
        if (auto* image = img->getComponent<ui::Image>()) image->sprite = levelFailedImage;
    }
    Constants::isgameover = true;
    // Taken only after the wait, which runs on game time and would not finish while time is
    // stopped.
    engine().timeScale().hold(kResultHold);
    hideGrandchild(2);
    if (adstest* ads = adstest::Instance()) startRoutine(ads->ShowVideoAd());
}

void GameManager::unlockNextLevel() {
    if (unlocked_) return;
    unlocked_ = true;
    engine().prefs().setInt(ids::key(ids::kLevelsPrefix, currentLevel + 2), 1);
}

// The source exists only once start has added it, hence the test.
void GameManager::click() {
    if (AudioSource* s = click_source.get()) s->playOneShot(button_clicksound);
}

void GameManager::Pause_buttonclick() {
    if (adstest* ads = adstest::Instance()) ads->ShowDisplayInterstitial();
    openPauseDialog();
    click();
}

// Separate from Pause_buttonclick so that onApplicationPause can open the dialog with neither an
// advert nor a click sound.
void GameManager::openPauseDialog() {
    Constants::Isgamepaused = true;
    game_pause_dialog->setActive(true);
    engine().timeScale().hold(kPauseHold);
}

void GameManager::Resume_buttonclick() {
    Constants::Isgamepaused = false;
    game_pause_dialog->setActive(false);
    click();
    // Names the pause hold only; a hold taken for the rewarded offer is left to the offer's own
    // closing.
    engine().timeScale().release(kPauseHold);
}

// A call with paused false does nothing, so the player resumes by hand. The last test covers a
// scene with no pause dialog assigned.
void GameManager::onApplicationPause(bool paused) {
    // Coming back from another window or app finds the mission paused, not running.
    if (paused && !Constants::isgameover && !Constants::Isgamepaused && game_pause_dialog.get()) openPauseDialog();
}

void GameManager::escapeKey() {
    const Input& in = engine().input();
    if (!in.getKeyDown("escape") && !in.getKeyDown("ac back")) return;
    // While the settings overlay is open the key press is ignored here, so one press cannot also
    // toggle the pause dialog.
    if (settingsOverlayOpen(engine())) return;
    // Tested before isgameover, so a pause dialog that is open can be closed whatever the state of
    // the mission.
    if (Constants::Isgamepaused)
        Resume_buttonclick();
    else if (!Constants::isgameover)
        Pause_buttonclick();
}

void GameManager::Restart_buttonclick() {
    click();
    engine().loadScene(engine().activeSceneIndex());
}

void GameManager::Next_buttonClick() {
    click();
    engine().loadScene(ids::kLevelSelectionScene);
}

void GameManager::Mainmenu_buttonClick() {
    for (const char* hold : {kPauseHold, kResultHold, kOfferHold}) engine().timeScale().release(hold);
    click();
    if (adstest* ads = adstest::Instance()) ads->ShowAutoInterstitial();
    engine().loadScene(ids::kGunShopSceneName);
}

}  // namespace sp
