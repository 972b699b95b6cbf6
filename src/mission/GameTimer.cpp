#include "mission/GameTimer.h"

#include <cmath>

#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace sp {

double GameTimer::sceneTime() const { return engine().time().timeSinceLevelLoad; }

void GameTimer::InitTimer(int timeDuration) { start_time = static_cast<float>(timeDuration); }

void GameTimer::Start_timer() {
    start_timer = true;
    offset_time = start_time + static_cast<float>(sceneTime());
}

void GameTimer::ResetTimer() {
    current_time = 0.f;
    temp = 0;
    offset_time = 0.f;
    start_time = 0.f;
    pause_time = 0.f;
    pause_offset = 0.f;
    start_timer = false;
    paused_time = false;
}

void GameTimer::Pause_time() {
    paused_time = true;
    pause_offset = static_cast<float>(sceneTime());
}

// Adds the span since Pause_time to the paused total, so it relies on pause_offset having been set
// by that call.
void GameTimer::Resume_time() {
    paused_time = false;
    pause_time += static_cast<float>(sceneTime()) - pause_offset;
}

bool GameTimer::TimerCompleted() {
    if (paused_time || !start_timer) return false;
    const float t = static_cast<float>(sceneTime());
    if (offset_time <= t - pause_time) return true;
    // Elapsed time without pauses: 60 s started at 10 gives offset_time 70; at 40, after 5 s
    // paused, 60 - (5 + 70 - 40) = 25.
    current_time = start_time - (pause_time + offset_time - t);
    return false;
}

void GameTimer::awake() {
    timer_text = engine().find("TimerText");
    if (!timer_text) logWarning("GameTimer: no \"TimerText\" in the scene; the countdown is not shown");
}

void GameTimer::update() {
    if (Constants::isgameover || Constants::Isgamepaused || !start_timer) return;
    if (SceneObject* o = timer_text.get())
        if (auto* label = o->getComponent<ui::Text>()) {
            // The count changes once a second: building the same text every frame is a frame's
            // allocation for nothing.
            if (shownText_.empty() || temp != shownTemp_) {
                shownTemp_ = temp;
                shownText_ = concat(temp / 60, ": ", temp % 60);
            }
            if (label->text != shownText_) label->text = shownText_;
        }
    GameManager* gm = GameManager::Instance();
    const int row = gm ? gm->currentLevel : 0;
    const int total = row >= 0 && row < Constants::kLevelCount ? GameManager::timerPerlevel[static_cast<size_t>(row)]
                                                               : static_cast<int>(start_time);
    temp = total - static_cast<int>(current_time);
    static const std::string kElapsedKey = ids::kMinutesAndSeconds;  // built once, not every frame
    engine().prefs().setInt(kElapsedKey, static_cast<int>(current_time));
    if (!TimerCompleted() || failureStarted_) return;
    SceneObject* em = engine().find("EnemyManager");
    GameManager* owner = em ? em->getComponent<GameManager>() : nullptr;
    if (!owner) {
        engine().reportOnce("GameTimer:manager", "GameTimer: time is up but \"EnemyManager\" has no GameManager");
        return;
    }
    failureStarted_ = true;
    owner->startRoutine(std::string("Failed_Dialog"));
}

}  // namespace sp
