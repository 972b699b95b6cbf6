// The drive protocol: one command per line in, one line of JSON out. Tests, bots and QA tools play
// the game through it, so its commands and answers stay stable.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace sp {

class DriveSession {
public:
    using Args = std::vector<std::string>;
    /// A handler answers one command; it gets the words after the command name.
    using Handler = std::function<std::string(const Args& args)>;

    /// The shortest frame time a session runs at (--dt); shorter ones make a wait of a few seconds
    /// run for hours.
    static constexpr double kMinFrameTime = 1e-4;
    /// The most frames one step or wait command runs; a longer run is an error answer, not a hang.
    static constexpr long long kMaxFrames = 1'000'000;

    DriveSession(Engine& engine, double frameTime);

    /// Answers one line; never throws.
    std::string handle(const std::string& line);
    bool quitRequested() const { return quit_; }
    /// Asked between the frames of a step or wait: true ends the command early (a stop signal).
    void setStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }

    /// Subsystems add their commands (click, ads, player, ...) here.
    void registerCommand(const std::string& name, Handler handler);
    /// Runs one frame of the session's frame time, then the input that waits for it.
    void runFrame();
    double frameTime() const { return dt_; }
    Engine& engine() { return engine_; }

    /// Resolves a drive object name: a name or "Parent/Child" path, first active one first.
    SceneObject* resolve(const std::string& name) const;

    /// Strict parsers for arguments: the whole word must be the number.
    static bool parseInt(const std::string& s, long long& out);
    static bool parseDouble(const std::string& s, double& out);

private:
    std::string dispatch(const Args& words);
    std::string cmdStep(const Args& a);
    std::string cmdWait(const Args& a);
    std::string cmdLoad(const Args& a);
    std::string cmdKey(const Args& a);
    std::string cmdButton(const Args& a);
    std::string cmdMouse(const Args& a);
    std::string cmdScroll(const Args& a);
    std::string cmdTouch(const Args& a);
    std::string cmdFind(const Args& a);
    std::string cmdActive(const Args& a);
    std::string cmdPref(const Args& a);
    std::string cmdNet(const Args& a);
    std::string frameAnswer();

    Engine& engine_;
    double dt_;
    bool quit_ = false;
    std::function<bool()> stopCheck_;
    std::map<std::string, Handler> commands_;
    // Input that "press" releases after the frame that saw it go down.
    std::vector<InputEvent> releaseAfterNextFrame_;
};

}  // namespace sp
