/*
 * Looks the player up once, then eases the turret towards it each frame.
 */
#include "actors/Robot_RotateTop.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {

void Robot_RotateTop::start() {
    if (SceneObject* player = engine().findWithTag("Player"))
        target = &player->transform();
    else
        logWarning("Robot_RotateTop on '", object().name(), "': no object tagged \"Player\" to face");
}

void Robot_RotateTop::update() {
    Transform* player = target.get();
    Transform* turret = top.get();
    if (!player || !turret) return;
    const quat want = lookRotation(player->position() - turret->position(), kUp);
    // At speed 2 a 0.02 s frame covers 0.04 of the remaining turn; the clamp stops frames over 0.5
    // s from swinging past the player.
    turret->setRotation(glm::slerp(turret->rotation(), want, clamp01(RotationSpeedTop * engine().time().deltaTime)));
}

}  // namespace sp
