// A fresh engine with the servers the actors stand on, a player under a main camera, and a robot
// made of plain parts.
#pragma once

#include <string>

#include "actors/Actors.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiBuilders.h"
#include "support/EngineFixture.h"

namespace sp::test {

class ActorsFixture : public EngineFixture {
protected:
    ActorsFixture()
        : physics(engine.addSystem<PhysicsSystem>(engine)), audio(engine.addSystem<AudioSystem>(engine, false)) {
        engine.addSystem<ui::UiSystem>(engine);
        engine.addSystem<AnimationSystem>();
        engine.addSystem<TweenSystem>();
    }

    /// The player's body (tagged, on the player layer, a 1.8 m capsule centred on its position) with
    /// the main camera at eye height looking along +Z.
    KitPlayer& addPlayer(const vec3& centre) {
        SceneObject& body = engine.createObject("Player");
        body.setTag("Player");
        body.setLayer(kLayerPlayer);
        body.transform().setPosition(centre);
        body.addComponent<CapsuleCollider>(0.4f, 1.8f);
        KitPlayer& p = body.addComponent<KitPlayer>();
        SceneObject& cam = engine.createObject("Main Camera", &body.transform());
        cam.setTag("MainCamera");
        cam.addComponent<SceneCamera>();
        cam.addComponent<KitCameraRig>().setPlayer(&body);
        camera = &cam.transform();
        return p;
    }

    /// A robot root with its health, a label child and one box collider tagged "Robot".
    Robot_Destroy& addRobot(const vec3& at, float health = 100.f) {
        SceneObject& root = engine.createObject("BossRobot");
        root.setTag("Robot");
        root.transform().setPosition(at);
        root.addComponent<BoxCollider>(vec3(2.f, 5.f, 2.f), vec3(0.f, 2.5f, 0.f));
        auto& robot = root.addComponent<Robot_Destroy>();
        robot.Robot_health = health;
        robot.robot_health = &engine.createObject("Label", &root.transform()).addComponent<TextLabel3D>();
        return robot;
    }

    PhysicsSystem& physics;
    AudioSystem& audio;
    Transform* camera = nullptr;
};

}  // namespace sp::test
