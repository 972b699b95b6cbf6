// What happened, in words over the death fade: the player was killed, and how many of the arena's
// robots fell first. It shows inside the fade's second, before the splash comes.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class Health;
class Health_BlackTexture;

class DeathNotice : public Component {
public:
    Ref<Health> health{"health"};
    /// The fade the words come up with; without it they show at once.
    Ref<Health_BlackTexture> fade{"fade"};

    /// Robots in the arena, the most "Score" counts towards.
    static constexpr int kRobots = 2;

    /// The two lines for a stored robot count.
    static std::string headline();
    static std::string robotsLine(int destroyed);

    /// 0 while alive; from death it rises with the fade and is whole by two thirds of it.
    float opacity() const;
    void onGUI() override;
};

}  // namespace sp
