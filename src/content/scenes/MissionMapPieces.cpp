#include "content/scenes/MissionMaps_internal.h"

#include <algorithm>

#include "actors/CameraScroller.h"
#include "actors/DamageIndicator.h"
#include "actors/HealthManager.h"
#include "actors/Petroling.h"
#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/RobotPrefabs.h"
#include "content/scenes/MissionHud.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitGrenade.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTouchControls.h"
#include "platform/kit/KitTouchLayout.h"
#include "platform/kit/KitWeaponGrenades.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/options/Settings.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiBuilders.h"

namespace sp::mission_map {
namespace {

using ui::Place;

// The HUD slider and the player's horizontal touch look speed are one value: the slider divides
// the finger's movement, so the neutral divisor over the speed is the slider's value. Whichever
// side changed last wins.
class LookSpeedLink : public Component {
public:
    static constexpr float kNeutral = 3.f;
    Ref<ui::Slider> slider;
    void update() override {
        ui::Slider* s = slider.get();
        if (!s) return;
        Settings options(engine());
        if (shown_ > 0.f && std::fabs(s->value() - shown_) > 1e-4f)
            options.setFraction(opt::kLookTouchX, kNeutral / s->value());
        const float want = kNeutral / options.look(LookDevice::Touch).x;
        if (std::fabs(s->value() - want) > 1e-4f) s->setValueWithoutNotify(want);
        shown_ = s->value();
    }

private:
    float shown_ = 0.f;
};

// The look pad replaces the kit's own, so the view never turns twice for one drag. It sits on the
// player's HUD right after the kit's pad, under the buttons, so a press on a button stays a press.
void lookPad(SceneObject& player) {
    Transform* hudT = player.transform().find("PlayerHud");
    KitTouchControls* touch = hudT ? hudT->object().getComponent<KitTouchControls>() : nullptr;
    KitLookInput* look = player.getComponentInChildren<KitLookInput>(true);
    if (!touch || !look) {
        logError("mission map: the player has no touch HUD or look input; no look pad");
        return;
    }
    SceneObject& hud = hudT->object();
    touch->setLookPadEnabled(false);

    ui::Image& area = ui::makePanel(hud, "toucharea", Place{vec2(0.5f, 0.f), vec2(1.f), vec2(0.5f), vec2(0.f), vec2(0.f)},
                                    vec4(0.f));
    if (touch->lookPad) area.transform().setSiblingIndex(touch->lookPad->transform().siblingIndex() + 1);
    area.object().addComponent<KitTouchLayoutItem>().control = "look";

    // Larger values turn slower; the range keeps clear of 0, which would divide by nothing.
    const vec2 tr(1.f);
    // The look speed is set in the settings; the slider stays as its value, off the HUD, where a
    // look drag could not catch it.
    ui::SliderParts slider = ui::makeSlider(hud, "touchSenstivityslider",
                                            Place::at(tr, vec2(200.f, 30.f), vec2(-24.f, -128.f)), 1.f, 10.f, 3.f);
    slider.slider->object().setActive(false);
    area.object().addComponent<LookSpeedLink>().slider = slider.slider;

    auto& pad = area.object().addComponent<CameraScroller>();
    pad.toucharea = area.object().getComponent<ui::RectTransform>();
    pad.lookinput = look;
    pad.touchSenstivityslider = slider.slider;
}

void aidBoxes(const MissionSite& site, SceneObject& player) {
    if (!player.getComponent<KitPlayer>()) {
        logError("mission map: the player has no KitPlayer; no aid boxes");
        return;
    }
    auto& aid = player.addComponent<HealthManager>();
    for (Transform* spot : site.boxPositions) aid.boxPositions.emplace_back(spot);
    aid.healthAid = aidBoxTemplate();
    aid.healththreshold = kAidThreshold;
    if (site.boxPositions.size() < 3) logWarning("mission map: only ", site.boxPositions.size(), " aid spots");
}

// A desktop player needs the pointer for a dialog even while the game runs on (the won mission's
// result dialog keeps time going), so the look lets go of the mouse while one is open, and the pad
// moves the dialog's focus instead of the player.
class DialogPointer : public Component {
public:
    std::vector<Ref<SceneObject>> dialogs;
    Ref<KitLookInput> look;
    void update() override {
        bool open = false;
        for (auto& d : dialogs)
            if (SceneObject* o = d.get(); o && o->activeInHierarchy()) open = true;
        if (KitLookInput* l = look.get()) l->captureMouse = !open;
        if (Gamepad* pad = Gamepad::of(engine()); pad && open) pad->yieldToMenus();
        // Screen pieces (the zone plate) draw over every HUD canvas, so they would lie over a
        // dialog's buttons: they go while one is open.
        if (open && hidden_.empty()) {
            for (ui::ScreenElement* el : engine().findObjectsOfType<ui::ScreenElement>())
                if (el->isActiveAndEnabled()) {
                    el->setEnabled(false);
                    hidden_.emplace_back(el);
                }
        } else if (!open && !hidden_.empty()) {
            for (auto& r : hidden_)
                if (ui::ScreenElement* el = r.get()) el->setEnabled(true);
            hidden_.clear();
        }
    }

private:
    std::vector<Ref<ui::ScreenElement>> hidden_;
};

void freePointerForDialogs(SceneObject& manager, const MissionHud& hud, SceneObject& player) {
    auto& dp = manager.addComponent<DialogPointer>();
    for (SceneObject* d : {hud.game_over_dialog, hud.game_pause_dialog, hud.rewardedDialog})
        if (d) dp.dialogs.emplace_back(d);
    dp.look = player.getComponentInChildren<KitLookInput>(true);
}

// The player's grenades burst into a blast: its explosion area hurts the boss, its "Damage" breaks
// props and sets off barrels; soldiers are still hit by the grenade itself.
void grenadesBurstIntoExplosions(SceneObject& player) {
    KitWeaponGrenades* grenades = player.getComponentInChildren<KitWeaponGrenades>(true);
    if (!grenades || !grenades->grenadeTemplate) {
        logWarning("mission map: the player has no grenades to arm with the explosion area");
        return;
    }
    const Template plain = grenades->grenadeTemplate;
    grenades->grenadeTemplate = Template{plain.name, [plain, blast = blastTemplate()](SceneObject& root) {
                                             plain.build(root);
                                             if (auto* g = root.getComponent<KitGrenade>()) g->explosionTemplate = blast;
                                         }};
}

}  // namespace


SceneObject& ground(Engine& e, float size, const vec4& tint, const vec4& trackTint) {
    SceneObject& g = e.createObject("Ground");
    MeshBuilder b;
    b.add(mesh::plane(vec2(size + 40.f), 12), mat4(1.f), tint);
    // Worn lanes where vehicles crossed.
    b.box(vec3(size * 0.8f, 0.02f, 4.f), vec3(0.f, 0.01f, -6.f), trackTint);
    b.box(vec3(4.f, 0.02f, size * 0.8f), vec3(3.f, 0.01f, 0.f), trackTint);
    g.addComponent<MeshRenderer>(std::make_shared<const MeshData>(b.take()), Material{});
    g.addComponent<BoxCollider>(vec3(size + 40.f, 1.f, size + 40.f), vec3(0.f, -0.5f, 0.f));
    return g;
}

std::vector<SceneObject*> madeSince(Engine& e, const std::vector<SceneObject*>& before) {
    std::vector<SceneObject*> made;
    for (SceneObject* o : e.rootObjects())
        if (std::find(before.begin(), before.end(), o) == before.end()) made.push_back(o);
    return made;
}

void perimeter(Engine& e, float size, float height) {
    // Wall models are made up to 50 m long, so each side comes in two halves.
    const float h = size * 0.5f, q = size * 0.25f;
    for (float s : {-1.f, 1.f}) {
        const std::string side = s < 0.f ? "A" : "B";
        placeProp(e, "WallNorth" + side, wallSegmentModel(h, height), vec3(s * q, 0.f, h), 0.f);
        placeProp(e, "WallSouth" + side, wallSegmentModel(h, height), vec3(s * q, 0.f, -h), 0.f);
        placeProp(e, "WallEast" + side, wallSegmentModel(h, height), vec3(h, 0.f, s * q), 90.f);
        placeProp(e, "WallWest" + side, wallSegmentModel(h, height), vec3(-h, 0.f, s * q), 90.f);
    }
}

void sky(Engine& e, const Environment& env, const vec3& sunEuler, const vec3& sunColour, float sunIntensity) {
    e.createObject("Environment").addComponent<SceneEnvironment>().environment = env;
    SceneObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles(sunEuler);
    auto& light = sun.addComponent<SceneLight>();
    light.type = LightType::Directional;
    light.color = sunColour;
    light.intensity = sunIntensity;
}

SceneObject& lamp(Engine& e, const std::string& name, const vec3& at, float yaw, float range) {
    SceneObject& post = placeProp(e, name, lampPostModel(), at, yaw, false);
    post.addComponent<BoxCollider>(vec3(0.3f, 4.f, 0.3f), vec3(0.f, 2.f, 0.f));
    if (Transform* bulb = post.transform().find("LampPost/Light")) {
        auto& l = bulb->object().addComponent<SceneLight>();
        l.color = vec3(1.f, 0.84f, 0.58f);
        l.range = range;
    }
    return post;
}

std::vector<Transform*> spawnPoints(Engine& e, const std::vector<vec3>& at) {
    SceneObject& group = e.createObject("SpawnPoints");
    std::vector<Transform*> out;
    for (size_t i = 0; i < at.size(); ++i) {
        SceneObject& p = e.createObject("SpawnPoint" + std::to_string(i), &group.transform());
        p.transform().setPosition(at[i]);
        out.push_back(&p.transform());
    }
    return out;
}

KitPatrolRoute& patrolRoute(Engine& e, const std::vector<vec3>& points, float waitTime) {
    SceneObject& o = e.createObject("PatrolRoute");
    auto& route = o.addComponent<KitPatrolRoute>();
    route.waitTime = waitTime;
    for (size_t i = 0; i < points.size(); ++i)
        e.createObject("Waypoint" + std::to_string(i), &o.transform()).transform().setPosition(points[i]);
    return route;
}

std::vector<Transform*> aidSpots(Engine& e, const std::vector<vec3>& at) {
    SceneObject& group = e.createObject("AidSpots");
    std::vector<Transform*> out;
    for (size_t i = 0; i < at.size(); ++i) {
        SceneObject& p = e.createObject("boxPositions" + std::to_string(i), &group.transform());
        p.transform().setPosition(at[i]);
        out.push_back(&p.transform());
    }
    return out;
}

SceneObject& patrolWalker(Engine& e, int n, const std::vector<vec3>& loop, float speed) {
    const std::string name = "Walker" + std::to_string(n);
    SceneObject& route = e.createObject(name + "Route");
    std::vector<Ref<Transform>> points;
    for (size_t i = 0; i < loop.size(); ++i) {
        SceneObject& p = e.createObject("petrolpoints" + std::to_string(i), &route.transform());
        p.transform().setPosition(loop[i]);
        points.emplace_back(&p.transform());
    }
    // Built inactive: the walk starts when it wakes, with its points and clips already in place.
    SceneObject& w = e.createObject(name);
    w.setActive(false);
    if (!loop.empty()) w.transform().setPosition(loop.front());
    // Workers, not soldiers: they are no targets, and must not look like one.
    const ModelPart model = workerModel(n % 3);
    spawnModelParts(e, model, &w.transform());
    auto& agent = w.addComponent<NavMeshAgent>();
    agent.radius = 0.35f;
    agent.height = 1.9f;
    agent.angularSpeed = 240.f;
    auto& anim = w.addComponent<Animation>();
    for (auto& clip : soldierClips(model)) anim.addClip(clip);
    anim.play("idle");
    auto& walker = w.addComponent<Petroling>();
    walker.petrolpoints = std::move(points);
    walker.moveSpeed = speed;
    w.setActive(true);
    return w;
}

Template markedEnemyTemplate(int tier) {
    Template soldier = enemyTemplate(tier);
    return Template{soldier.name, [build = soldier.build, marker = damageMarkerTemplate()](SceneObject& root) {
                        build(root);
                        root.addComponent<DamageIndicator>().damageIndicatorEffect = marker;
                    }};
}

void setUpMission(Engine& e, const MissionSite& site) {
    // Shots, blasts and pickups are all heard within the first minutes: make them off the main thread.
    prefetchMissionSounds();
    const MissionHud hud = buildMissionHud(e);

    SceneObject& manager = e.createObject("EnemyManager");
    GameManager& gm = manager.addComponent<GameManager>();
    gm.Restart_gameOver = hud.Restart_gameOver;
    gm.Mainmenu_gameover = hud.Mainmenu_gameover;
    gm.Mainmenu_pause = hud.Mainmenu_pause;
    gm.Restart_gamepause = hud.Restart_gamepause;
    gm.Next_button = hud.Next_button;
    gm.Resume_button = hud.Resume_button;
    gm.Pause_button = hud.Pause_button;
    gm.text_kill = hud.text_kill;
    gm.game_pause_dialog = hud.game_pause_dialog;
    gm.game_over_dialog = hud.game_over_dialog;
    gm.game_over_dialog_image = &hud.game_over_dialog_image->object();
    gm.levelFailedImage = missionHeadlineSprite(false);
    gm.button_clicksound = gameSound("ui_click");
    gm.game_overTimer = hud.game_overTimer;
    gm.game_overHeadShot = hud.game_overHeadShot;
    gm.game_overTotolKill = hud.game_overTotolKill;
    gm.game_overReward = hud.game_overReward;
    gm.effectImage = effectPictureTemplate();
    gm.effectClip = kEffectClip;
    gm.rewardedDialog = hud.rewardedDialog;
    gm.waveIndicator = hud.waveIndicator;
    gm.headshotImg = gameSprite("headshot");
    gm.threecoinsImage = gameSprite("coin3");
    gm.sixcoinsImage = gameSprite("coin6");
    gm.ninecoinsImage = gameSprite("coin9");

    // The watch button is the one control the controller does not wire itself.
    Ref<GameManager> controller(&gm);
    hud.GiveReward->onClick.add([controller] {
        if (GameManager* g = controller.get()) g->GiveReward();
    });

    Enemy& spawner = manager.addComponent<Enemy>();
    for (Transform* p : site.spawnPoints) spawner.positions.emplace_back(p);
    spawner.patrolRoute = site.patrolRoute;
    spawner.EasyEnemy = markedEnemyTemplate(0);
    spawner.MediumEnemy = markedEnemyTemplate(1);
    spawner.HardEnemy = markedEnemyTemplate(2);
    // Only robot levels bring it on, after their last wave.
    spawner.BossEnemy = missionBossTemplate();
    // The first wave waits for its banner like every later one.
    spawner.Spawn = false;
    if (site.spawnPoints.size() < 8) logWarning("mission map: only ", site.spawnPoints.size(), " spawn points");

    SceneObject* player = e.findWithTag("Player");
    if (!player) {
        logError("mission map: no player; no aid boxes or look pad");
        return;
    }
    aidBoxes(site, *player);
    lookPad(*player);
    grenadesBurstIntoExplosions(*player);
    freePointerForDialogs(manager, hud, *player);
}

}  // namespace sp::mission_map
