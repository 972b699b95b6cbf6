// A minimal mission map: "EnemyManager" with the controller, the HUD and dialog objects under their
// field names, a bare player under a main camera, spawn points and plain enemy templates, the ad
// networks and the facade. Scene 4 builds it, so Restart has a scene to reload.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "mission/GameTimer.h"
#include "platform/adnet/AdNet.h"
#include "platform/anim/AnimClip.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/camera/CameraShakeReceiver.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitEnemyAI.h"
#include "platform/kit/KitEnemyHealth.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/kit/KitPlayer.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiBuilders.h"
#include "support/EngineFixture.h"

namespace sp::test {

/// Seconds the effect pictures stay (their clip's length).
inline constexpr float kEffectSeconds = 1.2f;

struct MissionOptions {
    int level = 1;
    int robotFlag = -1;   ///< -1: what level selection would write
    int spawnPoints = 6;  ///< on a line along +Z, 10 m apart, starting 5 m from the player
    bool bossTemplate = false;
    bool spawnInitially = false;  ///< the spawner's Spawn as the scene sets it
};

/// A soldier as small as the spawner needs: health (which reports kills) and the AI (patrol routes).
inline Template plainEnemy(const std::string& name) {
    return Template{name, [](SceneObject& root) {
                        root.addComponent<KitEnemyHealth>();
                        root.addComponent<KitEnemyAI>();
                    }};
}

/// Counts the boss's messages like the boss's health would.
struct BossStandIn : Component {
    int spawnNumber = -1;
    Component* spawner = nullptr;
    BossStandIn() {
        exposeMethod("setName", [this](const MessageArg& a) { spawnNumber = messageInt(a, -1); });
        exposeMethod("Set_enemyRef", [this](const MessageArg& a) {
            if (auto r = std::get_if<Ref<Component>>(&a)) spawner = r->get();
        });
    }
    /// As the boss dies: its kill report, and it is gone at the end of the frame.
    void fall() {
        if (spawner) spawner->callMethod("killEnemy", spawnNumber);
        engine().destroy(object());
    }
};

class MissionFixture : public EngineFixture {
protected:
    MissionFixture() {
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<ui::EventSystem>(engine);
        engine.addSystem<AnimationSystem>();
        engine.addSystem<TweenSystem>();
        engine.app().overrideReachability(Reachability::ViaLocalArea);
        addAdNetworks(engine, "");
        ads = AdNetworks::of(engine);
    }

    /// Registers scene 4 as the map (and 3 and "GunSelection" as empty scenes) and loads it.
    void startMission(const MissionOptions& o = {}) {
        opts = o;
        engine.prefs().setInt(ids::kCurrentLevel, o.level);
        const int robot = o.robotFlag >= 0 ? o.robotFlag : (Constants::robotLevel(o.level) ? 1 : 0);
        engine.prefs().setInt(ids::key(ids::kRoboScenePrefix, o.level), robot);
        if (!engine.sceneInfo(4)) {
            engine.registerScene({0, "Splash", [](Engine&) {}});
            engine.registerScene({1, "MainMenu", [](Engine&) {}});
            engine.registerScene({2, ids::kGunShopSceneName, [](Engine&) {}});
            engine.registerScene({3, "LevelSelection", [](Engine&) {}});
            engine.registerScene({4, "Mission", [this](Engine&) { buildMap(); }});
        }
        ASSERT_TRUE(engine.loadSceneNow(4));
        facadeObj = &engine.createObject("adstest");
        facadeObj->addComponent<adstest>();
        step();  // first frames: controller and spawner start
        ads->calls().take();
    }

    void buildMap() {
        // Player: a body with KitPlayer and its camera.
        SceneObject& body = engine.createObject("Player");
        body.setTag("Player");
        player = &body.addComponent<KitPlayer>();
        SceneObject& cam = engine.createObject("Main Camera", &body.transform());
        cam.setTag("MainCamera");
        cam.addComponent<KitCameraRig>().setPlayer(&body);
        shake = &cam.addComponent<CameraShakeReceiver>();

        // HUD.
        ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
        SceneObject& c = canvas.object();
        ui::makeElement(c, "EffectsPanal", ui::Place::fill());
        timerText = &ui::makeText(c, "TimerText", ui::Place::center(vec2(200, 40)), "");
        killText = &ui::makeText(c, "text_kill", ui::Place::center(vec2(200, 40)), "");
        auto dialog = [&](const std::string& name) -> SceneObject& {
            SceneObject& d = ui::makeElement(c, name, ui::Place::fill()).object();
            d.setActive(false);
            return d;
        };
        SceneObject& over = dialog("game_over_dialog");
        SceneObject& headline = ui::makePanel(over, "game_over_dialog_image", ui::Place::center(vec2(300, 80)),
                                              ui::Sprite{"win", nullptr})
                                    .object();
        SceneObject& row1 = ui::makeElement(over, "Buttons", ui::Place::fill()).object();
        lastLevelHidden = &ui::makeButton(row1, "Next_button", "Next", ui::Place::center(vec2(100, 40))).button->object();
        restartOver = ui::makeButton(row1, "Restart_gameOver", "Restart", ui::Place::center(vec2(100, 40))).button;
        mainMenuOver = ui::makeButton(row1, "Mainmenu_gameover", "Menu", ui::Place::center(vec2(100, 40))).button;
        SceneObject& row2 = ui::makeElement(over, "FailRow", ui::Place::fill()).object();
        failHidden = &ui::makeElement(row2, "WinOnly", ui::Place::fill()).object();
        overTexts[0] = &ui::makeText(over, "game_overTimer", ui::Place::fill(), "");
        overTexts[1] = &ui::makeText(over, "game_overHeadShot", ui::Place::fill(), "");
        overTexts[2] = &ui::makeText(over, "game_overReward", ui::Place::fill(), "");
        overTexts[3] = &ui::makeText(over, "game_overTotolKill", ui::Place::fill(), "");
        SceneObject& pause = dialog("game_pause_dialog");
        resume = ui::makeButton(pause, "Resume_button", "Resume", ui::Place::center(vec2(100, 40))).button;
        mainMenuPause = ui::makeButton(pause, "Mainmenu_pause", "Menu", ui::Place::center(vec2(100, 40))).button;
        restartPause = ui::makeButton(pause, "Restart_gamepause", "Restart", ui::Place::center(vec2(100, 40))).button;
        pauseButton = ui::makeButton(c, "Pause_button", "II", ui::Place::center(vec2(40, 40))).button;
        SceneObject& offer = dialog("rewardedDialog");
        ui::makeButton(offer, "GiveReward", "Watch", ui::Place::center(vec2(100, 40)));
        ring = &ui::makePanel(offer, "Ring", ui::Place::center(vec2(80, 80)), vec4(1.f));
        ring->fillAmount = 0.f;
        banner = &ui::makeElement(c, "waveIndicator", ui::Place::center(vec2(300, 60), vec2(-900.f, 0.f)));
        bannerText = &ui::makeText(banner->object(), "Label", ui::Place::fill(), "");

        // The spawner steps before the controller, so the last wave's end is still logged on the
        // frame that wins.
        // Spawner, spawn points and a patrol route.
        SceneObject& sp = engine.createObject("Spawner");
        sp.setActive(false);
        spawner = &sp.addComponent<Enemy>();
        for (int i = 0; i < opts.spawnPoints; ++i) {
            SceneObject& p = engine.createObject("Point" + std::to_string(i));
            p.transform().setPosition(vec3(0.f, 0.f, 5.f + 10.f * static_cast<float>(i)));
            spawner->positions.emplace_back(&p.transform());
        }
        route = &engine.createObject("Route").addComponent<KitPatrolRoute>();
        spawner->patrolRoute = route;
        spawner->EasyEnemy = plainEnemy("Easy");
        spawner->MediumEnemy = plainEnemy("Medium");
        spawner->HardEnemy = plainEnemy("Hard");
        if (opts.bossTemplate)
            spawner->BossEnemy = Template{"Boss", [](SceneObject& root) { root.addComponent<BossStandIn>(); }};
        spawner->Spawn = opts.spawnInitially;
        // Controller.
        SceneObject& em = engine.createObject("EnemyManager");
        em.setActive(false);  // fields first, then its creation step
        gm = &em.addComponent<GameManager>();
        gm->Restart_gameOver = restartOver;
        gm->Next_button = lastLevelHidden->getComponent<ui::Button>();
        gm->Resume_button = resume;
        gm->Pause_button = pauseButton;
        gm->Mainmenu_pause = mainMenuPause;
        gm->Mainmenu_gameover = mainMenuOver;
        gm->Restart_gamepause = restartPause;
        gm->text_kill = killText;
        gm->game_pause_dialog = &pause;
        gm->game_over_dialog = &over;
        gm->game_over_dialog_image = &headline;
        gm->levelFailedImage = ui::Sprite{"levelFailed", nullptr};
        gm->game_overTimer = overTexts[0];
        gm->game_overHeadShot = overTexts[1];
        gm->game_overReward = overTexts[2];
        gm->game_overTotolKill = overTexts[3];
        gm->rewardedDialog = &offer;
        gm->waveIndicator = &banner->object();
        gm->headshotImg = ui::Sprite{"headshot", nullptr};
        gm->ninecoinsImage = ui::Sprite{"nine", nullptr};
        gm->sixcoinsImage = ui::Sprite{"six", nullptr};
        gm->threecoinsImage = ui::Sprite{"three", nullptr};
        gm->effectImage = Template{"Effect", [](SceneObject& root) {
                                       ui::Place::center(vec2(80.f)).applyTo(root.addComponent<ui::RectTransform>());
                                       root.addComponent<ui::Image>();
                                       auto& anim = root.addComponent<Animation>();
                                       anim.addClip(std::make_shared<AnimClip>("Effect", kEffectSeconds));
                                   }};
        em.setActive(true);

        sp.setActive(true);
    }

    /// Live ordinary enemies made by the spawner, in creation order.
    std::vector<KitEnemyHealth*> liveEnemies() {
        std::vector<KitEnemyHealth*> out;
        for (KitEnemyHealth* h : engine.findObjectsOfType<KitEnemyHealth>())
            if (!h->dead()) out.push_back(h);
        return out;
    }
    /// Kills with `hits` equal hits (the last one lethal), through the kit's own damage path.
    static void kill(KitEnemyHealth& h, int hits = 1) {
        KitHit hit;
        hit.damage = h.hitPoints / static_cast<float>(hits) + 0.01f;
        hit.fromPlayer = true;
        for (int i = 0; i < hits; ++i) h.TakeHit(hit);
    }
    /// Runs frames until the spawner has n live enemies (at most `limit` seconds).
    bool waitForEnemies(size_t n, double limit = 20.0) {
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            if (liveEnemies().size() >= n) return true;
            step();
        }
        return liveEnemies().size() >= n;
    }
    void killAll(int hits = 1) {
        for (KitEnemyHealth* h : liveEnemies()) kill(*h, hits);
    }
    /// Plays the whole mission: each wave is killed as soon as it is complete.
    void winMission(int hits = 1) {
        for (int guard = 0; guard < 20 && !Constants::isgameover && spawner->wavesDone() < spawner->totalWaves; ++guard) {
            if (!waitForEnemies(static_cast<size_t>(spawner->enemyperWave))) break;
            killAll(hits);
            step();
        }
    }
    long adCalls(const std::string& call) {
        long n = 0;
        for (auto& c : ads->calls().take()) n += c == call;
        return n;
    }

    MissionOptions opts;
    AdNetworks* ads = nullptr;
    SceneObject* facadeObj = nullptr;
    KitPlayer* player = nullptr;
    CameraShakeReceiver* shake = nullptr;
    ui::Text* timerText = nullptr;
    ui::Text* killText = nullptr;
    ui::Text* overTexts[4] = {};
    ui::Text* bannerText = nullptr;
    ui::RectTransform* banner = nullptr;
    ui::Image* ring = nullptr;
    ui::Button* restartOver = nullptr;
    ui::Button* resume = nullptr;
    ui::Button* pauseButton = nullptr;
    ui::Button* mainMenuPause = nullptr;
    ui::Button* mainMenuOver = nullptr;
    ui::Button* restartPause = nullptr;
    SceneObject* lastLevelHidden = nullptr;
    SceneObject* failHidden = nullptr;
    GameManager* gm = nullptr;
    Enemy* spawner = nullptr;
    KitPatrolRoute* route = nullptr;
};

}  // namespace sp::test
