// Which arena robot fights, from the stored robot-kill count "Score"; Q resets the count and
// leaves the arena.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class ArenaControl : public Component {
public:
    /// The first and second robot, each with a Robot_Destroy.
    Ref<SceneObject> robot1{"robot1"};
    Ref<SceneObject> robot2{"robot2"};


    /// A count the arena has no robot for (mission bosses count too) starts the arena over, so it
    /// is never empty at its start.
    void start() override;
    void update() override;
};

}  // namespace sp
