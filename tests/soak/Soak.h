// The soak harness: a seeded monkey, a drive fuzzer and a SIGKILL loop against the real game
// binary, with the game's invariants checked from what the game answers and what its store holds.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soak/GameProcess.h"

namespace sp::soak {

/// A replay is a list of groups; a group is the smallest piece the shrinker removes. Entries are
/// drive lines, or directives, which start with a newline (no drive line holds one) and are
/// written "#..." in replay files: "#start N", "#restart N" (quit, start again in scene N),
/// "#kill" (SIGKILL, then start again where it was), "#killduring FRAMES MS" (SIGKILL MS into a
/// step of FRAMES), "#partial BYTES" (a last line without its newline, then end of input), "#end"
/// (quit).
using Group = std::vector<std::string>;
using Replay = std::vector<Group>;

enum class Mode { Monkey, Fuzz, Kill };
const char* modeName(Mode m);

struct Config {
    std::string binary;
    std::string workDir;
    double dt = 1.0 / 60.0;
    int answerTimeoutMs = 120000;
    int stuckSeconds = 3;
    bool verbose = false;
};

struct Failure {
    std::string kind;    // what broke: "invariant: ...", "crash", "hang", "sanitizer", ...
    std::string detail;  // the evidence
};

/// What one replay did.
struct Outcome {
    std::optional<Failure> failure;
    long long frames = 0;
    long long lines = 0;
    size_t failedGroup = 0;  // index of the group that was playing when it failed
    int processes = 0;
    int kills = 0;
};

/// Plays a replay against fresh game processes on a fresh store in dir; stops at the first failure.
Outcome play(const Config& config, const Replay& replay, uint64_t gameSeed, const std::string& dir);

/// Makes a replay of about frames frames for the mode from the seed.
Replay generate(Mode mode, uint64_t seed, long long frames);

/// Removes groups while the same kind of failure still happens; gives up after maxRuns plays or
/// maxSeconds, with the shortest replay found so far.
Replay shrink(const Config& config, const Replay& replay, uint64_t gameSeed, const std::string& kind, int maxRuns,
              double maxSeconds = 1e9);

/// Lines of a replay, one per line, bytes outside printable ASCII written as \xNN (and '\' as \\).
std::string formatReplay(const Replay& replay);
/// Reads formatReplay's text back; each line becomes its own group.
Replay parseReplay(const std::string& text);

/// A directive entry: directive("kill") is "#kill" in a replay file.
std::string directive(const std::string& text);

std::string escapeBytes(const std::string& s);
std::string unescapeBytes(const std::string& s);

/// The preference keys the game may write.
bool knownKey(const std::string& key);

}  // namespace sp::soak
