#include "arena/ArenaControl.h"

#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sp {
namespace {

void setActive(Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}

}  // namespace

void ArenaControl::start() {
    PrefStore& prefs = engine().prefs();
    const int score = prefs.getInt(ids::kScore);
    if (score != 0 && score != 1) {
        logInfo("arena: \"Score\" ", score, " has no robot left to fight; the arena starts over");
        prefs.setInt(ids::kScore, 0);
    }
    if (prefs.getInt(ids::kScore) == 0) setActive(robot1, true);
    if (prefs.getInt(ids::kScore) == 1) {
        setActive(robot1, false);
        setActive(robot2, true);
    }
}

void ArenaControl::update() {
    Engine& e = engine();
    if (e.input().getKeyDown("q")) {
        e.loadScene(ids::kSplashScene);
        e.prefs().setInt(ids::kScore, 0);
    }
    const int score = e.prefs().getInt(ids::kScore);
    if (score == 0) setActive(robot1, true);
    if (score == 1) setActive(robot2, true);
}

}  // namespace sp
