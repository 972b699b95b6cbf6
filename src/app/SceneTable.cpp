#include "app/SceneTable.h"

#include "platform/engine/Engine.h"

namespace sp {

void registerGameScenes(Engine& engine) {
    // Screens fill these as they land; the indices and the shop's name are fixed.
    const char* const names[] = {"Splash", "MainMenu", "GunSelection", "LevelSelection",
                                 "MissionCompound", "MissionYard", "Arena"};
    for (int i = 0; i < 7; ++i) engine.registerScene({i, names[i], [](Engine&) {}});
}

}  // namespace sp
