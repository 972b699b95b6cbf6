// The arena player's health: fire and blast damage, the readout, and death (the camera's "Die"
// clip, the fade to black, and one second later the splash scene).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class ScreenText;
}

class Health : public Component {
public:
    /// At or below it the player is dead, and the health is held there.
    float player_health_min = 0.f;
    float player_health = 100.f;

private:
    float timeout = 0.f;

public:
    /// Health readout.
    Ref<ui::ScreenText> HP{"HP"};
    /// Lost per physics step while touching a collider tagged "Fire".
    float fire_damage = 1.f;
    /// Lost per call of Del().
    int explosition_damage = 4;
    /// Lost per robot shot that hits the player.
    int bullet_damage = 3;
    /// Not read.
    int melee_damage = 1;
    /// The camera rig, whose Animation holds "Die".
    Ref<SceneObject> camera{"camera"};


    Health();
    /// A blast's share: explosition_damage.
    void Del();
    /// A robot's shot: bullet_damage, nothing once dead.
    void BulletHit();

    bool dead() const { return !(player_health > player_health_min); }
    float deathSeconds() const { return timeout; }
    /// The readout for a health value: nearest whole number, halves to even.
    static std::string readout(float health);

    void update() override;
    void onGUI() override;
    void onTriggerStay(Collider& other) override;
};

}  // namespace sp
