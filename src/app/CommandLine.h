// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sp {

struct Options {
    bool headless = false;
    bool drive = false;
    bool offline = false;
    bool editor = false;
    bool help = false;
    std::string prefsPath;      // empty: the per-user data dir
    bool prefsOwnPath = false;  // prefsPath is the game's own store (the web's), not one the player named
    uint64_t seed = 0;
    bool seedGiven = false;
    double dt = 1.0 / 60.0;
    int scene = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 0.f;        // 0: the display's own (160 headless)
    long long frames = -1;  // headless without --drive: frames to run, -1 until quit
};

/// Parses argv; on a bad argument returns nothing and sets error to a one-line reason.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* usageText();

}  // namespace sp
