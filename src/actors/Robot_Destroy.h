// The boss robot's health: a label above it, damage from weapons and blasts, and at death the kill
// report, a wreck in the robot's exact pose and one more robot kill under "Score".
#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/kit/KitTarget.h"

namespace sp {

class Enemy;
class TextLabel3D;
class Transform;

class Robot_Destroy : public KitTarget {
public:
    Robot_Destroy();

    // Health taken by one hit of each weapon; weapons subtract their own value from Robot_health.
    int gun_damage = 0;
    int machine_damage = 0;
    int submachinegun_damage = 0;
    int sniperrifle_damage = 0;
    /// Taken by an explosion area on each of its frames, for each of this robot's colliders inside it.
    int explosion_damage = 0;
    int firedamage = 0;
    int knifedamage = 0;
    /// Hit points left; never clamped. The robot dies on the first frame it is not above zero.
    float Robot_health = 100.f;
    /// The wreck put in the robot's place; its parts carry the robot's part names. May be empty.
    Template ragdoll;
    /// Shows Robot_health above the robot.
    Ref<TextLabel3D> robot_health{"robot_health"};

private:
    Ref<Transform> playerObj;
    int enemyID = 0;
    Ref<Enemy> _enemy_Instance;

public:
    /// Robot_health decreases by damage.
    void ReceiveDamage(float damage);
    /// Robot_health decreases by damage divided by the metres between the robot and the player.
    void ReceiveDamageonDistance(float damage);
    /// Gives dst (and, by name, level by level, its parts) the world pose of src and its namesakes.
    static void CopyTransformsRecurse(Transform& src, Transform& dst);

    /// First frame: the player's body from the main camera's rig.
    void start() override;
    /// Every frame: the label, then the death test.
    void update() override;

    /// The label's text for a health value: general format, up to seven significant digits.
    static std::string healthText(float health);
    int spawnNumber() const { return enemyID; }
    Enemy* spawner() const { return _enemy_Instance.get(); }
    /// The wreck made at death, while it exists.
    SceneObject* wreck() const { return wreck_.get(); }

    bool targetAlive() const override;
    float targetHealth() const override { return Robot_health; }
    vec3 targetPosition() const override;
    bool targetIsBoss() const override { return true; }
    /// Any zone: the hit's damage goes to ReceiveDamage.
    bool targetHit(const std::string& zone, const KitHit& hit) override;

private:
    void die();
    Ref<SceneObject> wreck_;
    bool dead_ = false;
};

}  // namespace sp
