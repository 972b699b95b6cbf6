#include "content/scenes/MissionMaps_internal.h"

#include "content/art/Models.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/scenes/MissionHud.h"
#include "mission/Enemy.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitPatrolRoute.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/Ui.h"

namespace sp::mission_map {

SceneObject& prop(Engine& e, const std::string& name, const ModelPart& model, const vec3& at, float yaw, bool solid) {
    SceneObject& holder = e.createObject(name);
    holder.transform().setPosition(at);
    holder.transform().setEulerAngles(vec3(0.f, yaw, 0.f));
    spawnModelParts(e, model, &holder.transform());
    if (solid) {
        const Bounds b = modelBounds(model);
        if (b.valid()) holder.addComponent<BoxCollider>(b.size(), b.center());
    }
    return holder;
}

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

void perimeter(Engine& e, float size, float height) {
    // Wall models are made up to 50 m long, so each side comes in two halves.
    const float h = size * 0.5f, q = size * 0.25f;
    for (float s : {-1.f, 1.f}) {
        const std::string side = s < 0.f ? "A" : "B";
        prop(e, "WallNorth" + side, wallSegmentModel(h, height), vec3(s * q, 0.f, h), 0.f);
        prop(e, "WallSouth" + side, wallSegmentModel(h, height), vec3(s * q, 0.f, -h), 0.f);
        prop(e, "WallEast" + side, wallSegmentModel(h, height), vec3(h, 0.f, s * q), 90.f);
        prop(e, "WallWest" + side, wallSegmentModel(h, height), vec3(-h, 0.f, s * q), 90.f);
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
    SceneObject& post = prop(e, name, lampPostModel(), at, yaw, false);
    post.addComponent<BoxCollider>(vec3(0.3f, 4.f, 0.3f), vec3(0.f, 2.f, 0.f));
    if (Transform* bulb = post.transform().find("Light")) {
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

void setUpMission(Engine& e, const MissionSite& site) {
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
    spawner.EasyEnemy = enemyTemplate(0);
    spawner.MediumEnemy = enemyTemplate(1);
    spawner.HardEnemy = enemyTemplate(2);
    // The boss slot stays empty until the robot exists; robot levels then end without it.
    // The first wave waits for its banner like every later one.
    spawner.Spawn = false;
    if (site.spawnPoints.size() < 8) logWarning("mission map: only ", site.spawnPoints.size(), " spawn points");
}

}  // namespace sp::mission_map
