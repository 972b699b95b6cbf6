#include "frontend/LevelSelectionScript.h"

#include <string>

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace sp {
namespace {

constexpr int kSecondModeFirstLevel = 11;

// The mission map's kill targets, the boss included on robot levels.
constexpr std::array<int, LevelSelectionScript::kLevelCount> kEnemyPerLevel = {2, 3, 4, 5, 6, 6, 6, 7, 9, 9,
                                                                               2, 3, 4, 5, 6, 6, 6, 7, 9, 9};

// Both ranges fall on button positions 7 to 9 (level 8 or 18 is position 7), so bigRoboMission
// stays right when ModeSelection changes startIndex without working it out again.
bool robotLevel(int level) { return (level >= 8 && level <= 10) || (level >= 18 && level <= 20); }

}  // namespace

LevelSelectionScript::LevelSelectionScript() {
    // The -1 lies outside the button range, so CheckLevelIslocked rejects it instead of selecting
    // a level.
    exposeMethod("CheckLevelIslocked", [this](const MessageArg& a) { CheckLevelIslocked(messageInt(a, -1)); });
    exposeMethod("ModeSelection", [this](const MessageArg& a) { ModeSelection(messageInt(a, 0)); });
    exposeMethod("Play", [this] { Play(); });
    exposeMethod("Back", [this] { Back(); });
    exposeMethod("SetLock", [this] { SetLock(); });
}

void LevelSelectionScript::start() {
    PrefStore& prefs = engine().prefs();
    prefs.setInt(ids::key(ids::kLevelsPrefix, startIndex), 1);
    if (adstest* ads = adstest::Instance()) ads->ShowAutoInterstitial();
    if (ui::Text* t = score.get()) t->text = std::to_string(prefs.getInt(ids::kTotalReward));
    enemyPerLevel = kEnemyPerLevel;
    // The opening text has no full stop, unlike the ones a button press writes.
    if (ui::Text* t = levelTarget.get())
        t->text = concat("Kill ", enemyPerLevel[static_cast<size_t>(temp)], " terrorists and clear the area");
    SetLock();
}

void LevelSelectionScript::SetLock() {
    for (size_t i = 0; i < locks.size(); ++i) {
        Transform* lock = locks[i].get();
        if (!lock) {
            engine().reportOnce(concat("LevelSelectionScript:lock", i),
                                concat("LevelSelectionScript: locks", i, " is empty"));
            continue;
        }
        const int level = startIndex + static_cast<int>(i);
        lock->object().setActive(engine().prefs().getInt(ids::key(ids::kLevelsPrefix, level)) != 1);
    }
}

void LevelSelectionScript::click() {
    AudioSource* source = object().getComponent<AudioSource>();
    // The first click adds a source if the object has none, and later clicks find that one. A
    // spatial blend of 0 keeps the sound from fading with distance.
    if (!source) {
        source = &object().addComponent<AudioSource>();
        source->spatialBlend = 0.f;
    }
    source->playOneShot(Click);
}

void LevelSelectionScript::CheckLevelIslocked(int t) {
    // This range keeps the table index below valid: the highest case, startIndex 11 with t 9,
    // gives level 20 and index 19.
    if (t < 0 || t >= kButtonCount) {
        click();
        logError("LevelSelectionScript: CheckLevelIslocked(", t, ") is not a level button; they are 0 to ",
                 kButtonCount - 1);
        return;
    }
    temp = t;
    click();
    const int n = startIndex + t;
    const int kills = enemyPerLevel[static_cast<size_t>(n - 1)];
    bigRoboMission = robotLevel(n);
    const std::string text = bigRoboMission
                                 ? concat("Kill ", kills, " terrorists and clear the area. Kill Big robot using Gernade")
                                 : concat("Kill ", kills, " terrorists and clear the area.");
    if (ui::Text* label = levelTarget.get()) label->text = text;
}

void LevelSelectionScript::ModeSelection(int mode) {
    click();
    // temp is kept, so position 4 goes from level 5 to level 15. The kill table repeats after ten
    // entries, so the mission text on show still fits.
    startIndex = mode == 0 ? 1 : kSecondModeFirstLevel;
    SetLock();
}

void LevelSelectionScript::Play() {
    click();
    if (adstest* ads = adstest::Instance()) {
        ads->ShowDisplayInterstitial();
        ads->HideDisplayBanner();
    }
    PrefStore& prefs = engine().prefs();
    const int n = startIndex + temp;
    if (prefs.getInt(ids::key(ids::kLevelsPrefix, n)) != 1) return;
    prefs.setInt(ids::kCurrentLevel, n);
    logInfo("LevelSelectionScript: bigRoboMission ", bigRoboMission ? "true" : "false");
    prefs.setInt(ids::key(ids::kRoboScenePrefix, n), bigRoboMission ? 1 : 0);
    if (SceneObject* loading = Loading.get())
        loading->setActive(true);
    else
        logWarning("LevelSelectionScript: no Loading overlay to show");
    if (loading_) return;
    loading_ = true;
    // The map's load holds the window still; one frame first puts the card up to be seen through it.
    engine().loadScene(n >= kSecondModeFirstLevel ? ids::kMissionYardScene : ids::kMissionCompoundScene, 1);
}

void LevelSelectionScript::update() {
    if (engine().input().getButtonDown("Back")) Back();
}

void LevelSelectionScript::Back() {
    click();
    engine().loadScene(ids::kGunShopScene);
}

}  // namespace sp
