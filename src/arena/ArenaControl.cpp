/*
 * Switches the arena's robots on from a stored count: 0 wakes robot1 and 1 wakes robot2. start()
 * first brings the count into that range, and update() reads it again each frame, so a change made
 * elsewhere takes effect without a call to this component.
 */
#include "arena/ArenaControl.h"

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
    const int score = prefs.getInt(kScoreKey);
    if (score != 0 && score != 1) {
        logInfo("arena: \"Score\" ", score, " has no robot left to fight; the arena starts over");
        prefs.setInt(kScoreKey, 0);
    }
    // The count is read again because it may just have been reset: a stored 5 becomes 0 and wakes
    // robot1.
    if (prefs.getInt(kScoreKey) == 0) setActive(robot1, true);
    if (prefs.getInt(kScoreKey) == 1) {
        setActive(robot1, false);
        setActive(robot2, true);
    }
}

void ArenaControl::update() {
    Engine& e = engine();
    if (e.input().getKeyDown("q")) {
        e.loadScene(kExitScene);
        e.prefs().setInt(kScoreKey, 0);
    }
    const int score = e.prefs().getInt(kScoreKey);
    if (score == 0) setActive(robot1, true);
    if (score == 1) setActive(robot2, true);
}

}  // namespace sp
