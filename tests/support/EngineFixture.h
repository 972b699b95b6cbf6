// A fresh engine per test, with fresh class-level state, an in-memory store and a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticState.h"
#include "support/TempDir.h"

namespace sp::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        StaticReset::resetAll();
        engine.prefs().openInMemory();
        engine.random().setSeed(1234);
        engine.clampFrames = false;
        takeLogLines();
    }
    ~EngineFixture() override { StaticReset::resetAll(); }

    /// Runs n frames of dt seconds.
    void step(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    /// Runs frames of dt until seconds of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        step(frames, dt);
    }
    /// Log lines since the last call that contain the needle.
    std::vector<std::string> logsWith(const std::string& needle) {
        std::vector<std::string> out;
        for (auto& l : takeLogLines())
            if (l.find(needle) != std::string::npos) out.push_back(l);
        return out;
    }

    /// A path in this test's own folder, made on first use and removed after the engine has gone
    /// (a store's last flush lands there).
    std::string tempFile(const std::string& name) {
        if (!temp_) temp_.emplace();
        return temp_->file(name);
    }

private:
    std::optional<TempDir> temp_;  // declared before the engine, so it outlives it

protected:
    Engine engine;
};

}  // namespace sp::test
