#include "actors/Robot_Destroy.h"

#include <sstream>

#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitCameraRig.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {

Robot_Destroy::Robot_Destroy() {
    exposeMethod("setName", [this](const MessageArg& a) { enemyID = messageInt(a); });
    exposeMethod("Set_enemyRef", [this](const MessageArg& a) {
        const auto* ref = std::get_if<Ref<Component>>(&a);
        // A message of another type, an empty ref or a component that is not an Enemy all end as
        // null here, and a spawner set earlier is kept.
        Enemy* spawner = ref ? dynamic_cast<Enemy*>(ref->get()) : nullptr;
        if (!spawner) {
            logWarning("Robot_Destroy on '", object().name(), "': Set_enemyRef without a spawner; kills go unreported");
            return;
        }
        _enemy_Instance = spawner;
    });
    exposeMethod("ReceiveDamage", [this](const MessageArg& a) { ReceiveDamage(messageFloat(a)); });
    exposeMethod("ReceiveDamageonDistance", [this](const MessageArg& a) { ReceiveDamageonDistance(messageFloat(a)); });
}

void Robot_Destroy::start() {
    SceneCamera* cam = SceneCamera::main(engine());
    KitCameraRig* rig = cam ? cam->object().getComponent<KitCameraRig>() : nullptr;
    SceneObject* player = rig ? rig->player() : nullptr;
    // The arena's player has no kit rig; its body carries the tag.
    if (!player) player = engine().findWithTag("Player");
    if (!player) {
        logWarning("Robot_Destroy on '", object().name(),
                   "': no player behind the main camera's rig nor tagged \"Player\"; ", "damage by distance is ignored");
        return;
    }
    playerObj = &player->transform();
}

void Robot_Destroy::ReceiveDamage(float damage) { Robot_health -= damage; }

// The nearer the player, the greater the loss: 50 damage takes 5 hit points at 10 metres and 100
// at half a metre.
void Robot_Destroy::ReceiveDamageonDistance(float damage) {
    Transform* player = playerObj.get();
    if (!player) {
        logWarning("Robot_Destroy on '", object().name(), "': no player to measure from; damage by distance ignored");
        return;
    }
    // A player standing in the robot divides by zero on purpose: minus infinity kills it.
    Robot_health -= damage / glm::distance(transform().position(), player->position());
}

std::string Robot_Destroy::healthText(float health) {
    std::ostringstream out;
    // General format drops trailing zeros, so 100 shows as "100" and 99.5 as "99.5".
    out.precision(7);
    out << health;
    return out.str();
}

void Robot_Destroy::update() {
    // The label is written before the death test, so the value that killed the robot is still
    // shown.
    if (TextLabel3D* label = robot_health.get())
        label->text = healthText(Robot_health);
    else
        engine().reportOnce(concat("robot_health:", targetId()),
                            concat("Robot_Destroy on '", object().name(), "': no health label to show"));
    if (Robot_health > 0.f || dead_) return;
    die();
}

void Robot_Destroy::die() {
    dead_ = true;
    if (Enemy* spawner = _enemy_Instance.get()) spawner->killEnemy(enemyID);
    Engine& e = engine();
    // Removal waits for the end of the frame, so the pose can still be copied below.
    e.destroy(object());
    if (ragdoll) {
        Transform& self = transform();
        if (SceneObject* w = e.instantiate(ragdoll, self.position(), self.rotation())) {
            CopyTransformsRecurse(self, w->transform());
            wreck_ = w;
        }
    }
    PrefStore& prefs = e.prefs();
    prefs.setInt(ids::kScore, Constants::saturatingSum(prefs.getInt(ids::kScore), 1));
}

// The parent is posed before its children because moving it carries them along; in the other order
// their world poses would be lost. A part of dst without a namesake keeps its place relative to
// its parent. Where src has several children of one name, the break makes the first one count.
void Robot_Destroy::CopyTransformsRecurse(Transform& src, Transform& dst) {
    dst.setPosition(src.position());
    dst.setRotation(src.rotation());
    for (Transform* c : dst.children()) {
        for (Transform* s : src.children()) {
            if (s->object().name() != c->object().name()) continue;
            CopyTransformsRecurse(*s, *c);
            break;
        }
    }
}

// Health at or below zero counts as dead at once, before the next update has run die. The last
// test covers a removal requested by other code.
bool Robot_Destroy::targetAlive() const { return !dead_ && Robot_health > 0.f && !object().destroyRequested(); }

vec3 Robot_Destroy::targetPosition() const { return transform().position(); }

bool Robot_Destroy::targetHit(const std::string& zone, const KitHit& hit) {
    (void)zone;
    ReceiveDamage(hit.damage);
    return true;
}

}  // namespace sp
