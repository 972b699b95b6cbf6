// The mission countdown: shows the time left on "TimerText", stores the elapsed whole seconds under
// "MinutesAndSeconds", and starts the controller's failure routine once when the time is up.
// It runs on scaled scene time, so anything that sets the time scale to 0 holds it.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

class SceneObject;

class GameTimer : public Component {
public:
    /// Seconds of countdown.
    void InitTimer(int timeDuration);
    void Start_timer();
    void ResetTimer();
    void Pause_time();
    void Resume_time();
    /// Advances current_time; true once the counted time has reached start_time.
    bool TimerCompleted();

    void awake() override;
    /// Once per frame while the mission runs.
    void update() override;

    // The controller starts the timer by setting these directly.
    /// Scene time (seconds) at which the countdown ends when nothing was paused.
    float offset_time = 0.f;
    /// Seconds of countdown.
    float start_time = 0.f;
    bool start_timer = false;

    // Read-outs for tests and the drive protocol.
    float elapsed() const { return current_time; }
    int remaining() const { return temp; }
    float pausedSeconds() const { return pause_time; }
    bool failureStarted() const { return failureStarted_; }

private:
    double sceneTime() const;

    float pause_time = 0.f;
    float pause_offset = 0.f;
    bool paused_time = false;
    float current_time = 0.f;
    Ref<SceneObject> timer_text{"timer_text"};
    int temp = 0;
    int shownTemp_ = 0;      // the count the label's text was built from
    std::string shownText_;  // and that text, to see whether the label still shows it
    bool failureStarted_ = false;
};

}  // namespace sp
