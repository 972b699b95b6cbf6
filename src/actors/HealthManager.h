// Places first-aid boxes at fixed spots when the player is badly hurt, and places no more until
// every box has been used up; then re-arms 3 s after the last one went.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace sp {

class KitPlayer;
class Transform;

class HealthManager : public Component {
public:
    HealthManager();

    /// The spots; each box takes a spot's world position and rotation.
    std::vector<Ref<Transform>> boxPositions;
    /// The box; must carry a KitAidPickup.
    Template healthAid;
    /// Hit points below which boxes are placed.
    int healththreshold = 30;

private:
    Ref<KitPlayer> kitplayer;
    int boxplaced = 0;
    bool spawn = false;

public:
    /// Seconds of game time from the last box used up to re-arming.
    static constexpr float kRearmSeconds = 3.f;

    /// Called by a box's pickup when it is used up: the last one schedules GiveDelay.
    void Remove_Box();
    /// Re-arms the manager.
    void GiveDelay();

    /// First frame: the KitPlayer on this object.
    void start() override;
    /// Every frame: places a full set of boxes when armed and the player is below the threshold.
    void update() override;

    int boxesPlaced() const { return boxplaced; }
    bool boxesOut() const { return spawn; }

private:
    void placeBoxes();
};

}  // namespace sp
