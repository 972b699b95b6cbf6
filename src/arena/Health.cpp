#include "arena/Health.h"

#include <cmath>

#include "arena/Health_BlackTexture.h"
#include "ids/GameIds.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/ui/ScreenElements.h"

namespace sp {

Health::Health() {
    exposeMethod("Del", [this] { Del(); });
    exposeMethod("BulletHit", [this] { BulletHit(); });
}

void Health::Del() { player_health -= static_cast<float>(explosition_damage); }

void Health::BulletHit() {
    if (!dead()) player_health -= static_cast<float>(bullet_damage);
}

std::string Health::readout(float health) {
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
    const double r = std::nearbyint(static_cast<double>(health));
    return std::to_string(static_cast<long long>(r == 0.0 ? 0.0 : r));
}

void Health::update() {
    if (player_health > player_health_min) return;
    if (!object().getComponent<Rigidbody>()) {
        if (auto* fade = object().getComponent<Health_BlackTexture>()) fade->change_speed = 1.f;
        // A missing rig only loses the fall; the fade and the way out still come.
        Animation* anim = camera ? camera->getComponent<Animation>() : nullptr;
        if (anim)
            anim->play("Die");
        else
            engine().reportOnce(concat("health:die:", object().name()),
                                concat("Health on '", object().name(), "': no camera rig with a \"Die\" clip"));
        timeout += engine().time().deltaTime;
        if (timeout >= 1.f) engine().loadScene(ids::kSplashScene);
    }
    player_health = player_health_min;
}

void Health::onGUI() {
    if (ui::ScreenText* t = HP.get()) t->text = readout(player_health);
}

void Health::onTriggerStay(Collider& other) {
    // Each overlapping collider tagged "Fire" reports separately, so standing in two costs twice
    // as much.
    if (other.object().compareTag("Fire")) player_health -= fire_damage;
}

}  // namespace sp
