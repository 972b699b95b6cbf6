// Scene 0 until the front-end screens arrive: a lit yard with the boss robot, the title, and buttons
// to try the kit test map or quit.
#pragma once

namespace sp {

class Engine;

/// Builds the title yard into the scene being loaded.
void buildTitleScene(Engine& engine);

}  // namespace sp
