// The rewards and HUD effects half of the mission controller.
#include <algorithm>

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitPlayer.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sp {

namespace {
constexpr float kHeadShotDelay = 0.9f;  // seconds of game time after the coin picture
constexpr float kBannerSeconds = 4.f;   // game time of the banner's slide
constexpr float kBannerEnd = 900.f;     // canvas units
constexpr float kOfferRate = 0.2f;      // ring fill per second of real time
constexpr float kOfferFull = 0.95f;
constexpr float kOfferHeal = 80.f;  // hit points
constexpr int kVideoFinished = 2;
}  // namespace

// Makes one picture from the template under effectRect and books its removal after the length of
// effectClip; without an Animation that delay is 0. Gives nullptr when there is no template or no
// copy, so callers check before setting a sprite.
SceneObject* GameManager::effectPicture() {
    if (!effectImage) {
        engine().reportOnce("GameManager:effectImage", "GameManager: no effectImage template; no effect pictures");
        return nullptr;
    }
    ui::RectTransform* panel = effectRect.get();
    SceneObject* pic = engine().instantiate(effectImage, panel ? &panel->transform() : nullptr);
    if (!pic) return nullptr;
    float life = 0.f;
    if (auto* anim = pic->getComponent<Animation>()) life = anim->clipLength(effectClip);
    engine().destroy(*pic, life);
    return pic;
}

void GameManager::ShowCoinsEffect(int points) {
    if (banked_) return;  // the score board has run: the mission is over
    SceneObject* pic = effectPicture();
    cacheCoins = pic;
    const ui::Sprite* sprite = nullptr;
    switch (points) {
        case 9: sprite = &ninecoinsImage; break;
        case 6: sprite = &sixcoinsImage; break;
        case 3: sprite = &threecoinsImage; break;
        default: logWarning("GameManager: ", points, " is no coin value (3, 6 or 9); no coins paid"); return;
    }
    if (pic)
        if (auto* img = pic->getComponentInChildren<ui::Image>()) img->sprite = *sprite;
    totalCoins = Constants::saturatingSum(totalCoins, points);
}

// The count goes up whether or not a picture can be shown. While the coin picture is still there,
// GiveDelay brings the head shot picture later instead of at once.
void GameManager::ShowHeadShotEffect() {
    ++totalHeadShots;
    if (cacheCoins.get()) {
        startRoutine(GiveDelay());
        return;
    }
    SceneObject* pic = effectPicture();
    cacheHeadShot = pic;
    if (pic)
        if (auto* img = pic->getComponentInChildren<ui::Image>()) img->sprite = headshotImg;
}

Routine GameManager::GiveDelay() {
    co_await wait::seconds(kHeadShotDelay);
    SceneObject* pic = effectPicture();
    cacheHeadShot = pic;
    if (!pic) co_return;
    if (auto* img = pic->getComponentInChildren<ui::Image>()) img->sprite = headshotImg;
    if (auto* anim = pic->getComponent<Animation>()) anim->play(effectClip);
}

// Starts no banner itself: it leaves a handler in Enemy::gameStartAction, which runs bannerHandler
// with the wave number. The handler holds a Ref and checks it, because the static action can
// outlive this controller.
void GameManager::ShowEnemyWave() {
    Ref<GameManager> self(this);
    Enemy::gameStartAction = [self](int wave) {
        if (GameManager* g = self.get()) g->bannerHandler(wave);
    };
}

// Slides the wave banner across and lets spawning begin when it arrives. Each way out leads to
// bannerDone, since a wave whose banner cannot move would otherwise never get its Spawn flag.
void GameManager::bannerHandler(int wave) {
    SceneObject* banner = waveIndicator.get();
    auto* rect = banner ? banner->getComponent<ui::RectTransform>() : nullptr;
    if (!rect) {
        // Without a banner the wave still has to come.
        logWarning("GameManager: no waveIndicator banner; wave ", wave, " starts at once");
        bannerDone();
        return;
    }
    if (Transform* first = banner->transform().child(0))
        if (auto* label = first->object().getComponent<ui::Text>()) label->text = concat("WAVE", wave);
    Ref<GameManager> self(this);
    // Set before the tween is asked for, because bannerDone clears it, also on the failure path
    // below; setting it afterwards would leave it on.
    bannerSliding_ = true;
    if (!tween::move(*rect, vec2(bannerTravel(*rect), 0.f), kBannerSeconds, Ease::Linear, [self] {
            if (GameManager* g = self.get()) g->bannerDone();
        })) {
        logWarning("GameManager: no tweener; wave ", wave, " starts at once");
        bannerDone();
    }
}

float GameManager::bannerTravel(const ui::RectTransform& banner) {
    // Off-screen at 16:9 is 900 units; a wider screen needs more, or the banner's end peeks in.
    const ui::Canvas* canvas = banner.canvas();
    if (!canvas) return kBannerEnd;
    // Half the canvas plus half the banner takes a centred banner just past the edge. A canvas
    // 1400 wide with a banner 500 wide gives 950; one 1200 wide gives 850, so the 900 minimum
    // applies.
    return std::max(kBannerEnd, 0.5f * (canvas->size().x + banner.size().x));
}

// Parks the banner as far left of its anchor as bannerHandler sends it to the right, so the next
// slide crosses the whole screen.
void GameManager::placeBannerReady() {
    SceneObject* banner = waveIndicator.get();
    auto* rect = banner ? banner->getComponent<ui::RectTransform>() : nullptr;
    if (rect) rect->anchoredPosition = vec2(-bannerTravel(*rect), 0.f);
}

// The end of every banner, slid or not. The banner goes back to its start even when there is no
// spawner to switch on.
void GameManager::bannerDone() {
    bannerSliding_ = false;
    if (Enemy* spawner = Enemy::Instance()) spawner->Spawn = true;
    placeBannerReady();
}

// Opens the offer and holds game time until closeOffer releases it. The showrewarded check keeps
// one offer from taking the hold twice.
void GameManager::ShowRewardedDialog() {
    // Once the mission is decided the result dialog has to come; the offer would hold it up.
    if (decided() || showrewarded) return;
    if (KitPlayer* p = KitPlayerComponent.get(); p && p->dead) return;
    rewardedDialog->setActive(true);
    engine().timeScale().hold(kOfferHold);
    showrewarded = true;
}

// Runs the offer's time limit by filling the ring, the dialog's second child.
void GameManager::offerCountdown() {
    if (!showrewarded) return;
    SceneObject* dialog = rewardedDialog.get();
    Transform* ringObj = dialog ? dialog->transform().child(1) : nullptr;
    auto* ring = ringObj ? ringObj->object().getComponent<ui::Image>() : nullptr;
    // Without a ring the limit could never be reached and game time would stay held, so the offer
    // closes instead.
    if (!ring) {
        logWarning("GameManager: the rewarded offer has no ring image; it closes at once");
        closeOffer();
        return;
    }
    // Unscaled time, because the offer itself holds the game's time scale. A ring that starts
    // empty passes 0.95 after about 4.75 s (0.95 / 0.2).
    ring->fillAmount += kOfferRate * engine().time().unscaledDeltaTime;
    if (ring->fillAmount > kOfferFull) closeOffer();
}

// Counterpart of ShowRewardedDialog, used when the time runs out and when the reward is paid. The
// hold is released even if the dialog object is gone.
void GameManager::closeOffer() {
    showrewarded = false;
    engine().timeScale().release(kOfferHold);
    if (SceneObject* dialog = rewardedDialog.get()) dialog->setActive(false);
}

// Starts the ad as a routine on this controller; its result comes back through GiveRewardToUser.
// Without an adstest instance nothing starts and the offer keeps counting down.
void GameManager::GiveReward() {
    adstest* ads = adstest::Instance();
    if (!ads) return;
    Ref<GameManager> self(this);
    startRoutine(ads->ShowRewardedAd([self](int result) {
        if (GameManager* g = self.get()) g->GiveRewardToUser(result);
    }));
}

// Heals only for a finished video, while the offer is still up and the mission undecided.
// closeOffer clears showrewarded first, so a second result for the same offer pays nothing.
void GameManager::GiveRewardToUser(int result) {
    if (result != kVideoFinished || !showrewarded || decided()) return;
    closeOffer();
    if (KitPlayer* p = KitPlayerComponent.get()) p->Heal(kOfferHeal, false);
}

void GameManager::Score_Board() {
    PrefStore& prefs = engine().prefs();
    if (ui::Text* t = game_overTimer.get()) t->text = concat(prefs.getInt(ids::kMinutesAndSeconds), " Sec");
    if (ui::Text* t = game_overHeadShot.get()) t->text = std::to_string(totalHeadShots);
    if (ui::Text* t = game_overReward.get()) t->text = std::to_string(totalCoins);
    if (ui::Text* t = game_overTotolKill.get()) t->text = std::to_string(totalKill);
    bankCoins();
}

void GameManager::bankCoins() {
    if (banked_) return;
    banked_ = true;
    PrefStore& prefs = engine().prefs();
    const int balance = Constants::saturatingSum(prefs.getInt(ids::kTotalReward), totalCoins);
    prefs.setInt(ids::kTotalReward, balance);
    logInfo("TotalReward ", balance);
}

}  // namespace sp
