// The hook through which an enemy's damaging shot raises the game's damage marker. The game's
// indicator component derives from this and sits next to the enemy's KitEnemyAttack.
#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace sp {

class Transform;

class KitDamageIndicator : public Component {
public:
    /// Shows a marker for an attack coming from sender.
    using DamageReceiver = std::function<void(Transform& sender)>;

    /// Busy mark: set by the enemy attack while this enemy's marker shows; the indicator clears it
    /// when the marker is gone.
    DamageReceiver damageReceiver;

    /// Shows one marker for an attack from sender (the attacking enemy's transform).
    virtual void ShowDamageEffect(Transform& sender) = 0;
};

}  // namespace sp
