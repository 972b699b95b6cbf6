// soak: runs the monkey, the fuzzer and the SIGKILL loop against the game binary.
//   soak [--mode monkey|fuzz|kill|all] [--seed N] [--frames N] [--bin DIR] [--work DIR]
//        [--replay FILE] [--shrink-runs N] [--shrink-seconds N] [--verbose]
// --frames is per mode. A failure prints its seed and a shrunk replay (drive lines, one a line)
// that `soak --replay FILE` plays again; the exit code is 1 then.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "soak/Soak.h"

using namespace sp::soak;

namespace {

// Hands back 2 so that callers can return it as the exit code, which keeps a bad command line
// apart from 1, a failed play.
int usage() {
    std::cerr << "usage: soak [--mode monkey|fuzz|kill|all] [--seed N] [--frames N] [--bin DIR] [--work DIR]\n"
                 "            [--replay FILE] [--shrink-runs N] [--shrink-seconds N] [--verbose]\n";
    return 2;
}

// Accepts a string only when strtoll consumes all of it: "12" leaves end on the terminator, while
// "12x" leaves it on 'x' and fails. An empty string also leaves end on a terminator, hence the
// separate check of the first character. out is written even when the result is false, so a caller
// must not go on with it then.
bool number(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end && *end == '\0' && *s != '\0';
}

void report(const char* what, uint64_t seed, const Outcome& o, double seconds) {
    // The temporary string built for a failure lives until the whole printf call is done, so its
    // c_str() stays valid here.
    std::printf("soak %-6s seed %llu: %lld frames, %lld lines, %d processes, %d kills, %.0f s: %s\n", what,
                static_cast<unsigned long long>(seed), o.frames, o.lines, o.processes, o.kills, seconds,
                o.failure ? ("FAILED (" + o.failure->kind + ")").c_str() : "ok");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string modeArg = "all", replayFile;
    long long seed = 1, frames = 20000, shrinkRuns = 150, shrinkSeconds = 300;
    Config config;
    const char* binDir = std::getenv("SP_BIN_DIR");
    config.binary = std::string(binDir ? binDir : "build/default/bin") + "/strikepoint";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--verbose")
            config.verbose = true;
        else if (a == "--mode" && (v = next()))
            modeArg = v;
        else if (a == "--seed" && (v = next()) && number(v, seed) && seed >= 0) {
        } else if (a == "--frames" && (v = next()) && number(v, frames) && frames > 0) {
        } else if (a == "--shrink-runs" && (v = next()) && number(v, shrinkRuns) && shrinkRuns >= 0) {
        } else if (a == "--shrink-seconds" && (v = next()) && number(v, shrinkSeconds) && shrinkSeconds >= 0) {
        } else if (a == "--bin" && (v = next()))
            config.binary = std::string(v) + "/strikepoint";
        else if (a == "--work" && (v = next()))
            config.workDir = v;
        else if (a == "--replay" && (v = next()))
            replayFile = v;
        else
            return usage();
    }
    if (::access(config.binary.c_str(), X_OK) != 0) {
        std::cerr << "soak: no game binary at " << config.binary << "\n";
        return 2;
    }
    if (config.workDir.empty()) {
        // A fresh folder of its own: another soak on this machine, or a dead one's leftovers, share nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "strikepoint-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "soak: cannot make a work folder like " << pattern << "\n";
            return 2;
        }
        config.workDir = pattern;
    }
    std::filesystem::create_directories(config.workDir);

    if (!replayFile.empty()) {
        std::ifstream in(replayFile, std::ios::binary);
        if (!in) {
            std::cerr << "soak: cannot read " << replayFile << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        const auto t0 = std::chrono::steady_clock::now();
        const Outcome o = play(config, parseReplay(text.str()), static_cast<uint64_t>(seed), config.workDir + "/replay");
        report("replay", static_cast<uint64_t>(seed), o,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (o.failure) std::printf("  %s: %s\n", o.failure->kind.c_str(), o.failure->detail.c_str());
        return o.failure ? 1 : 0;
    }

    std::vector<Mode> modes;
    if (modeArg == "monkey" || modeArg == "all") modes.push_back(Mode::Monkey);
    if (modeArg == "fuzz" || modeArg == "all") modes.push_back(Mode::Fuzz);
    if (modeArg == "kill" || modeArg == "all") modes.push_back(Mode::Kill);
    if (modes.empty()) return usage();

    int failed = 0;
    Outcome total;
    for (Mode mode : modes) {
        const uint64_t s = static_cast<uint64_t>(seed);
        const Replay replay = generate(mode, s, frames);
        const auto t0 = std::chrono::steady_clock::now();
        const std::string dir = config.workDir + "/" + modeName(mode);
        const Outcome o = play(config, replay, s, dir);
        report(modeName(mode), s, o, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        total.frames += o.frames;
        total.lines += o.lines;
        total.processes += o.processes;
        total.kills += o.kills;
        if (!o.failure) continue;
        ++failed;
        std::printf("  %s: %s\n  game output kept in %s\n", o.failure->kind.c_str(), o.failure->detail.c_str(),
                    dir.c_str());
        std::printf("  shrinking (at most %lld plays, %lld s)...\n", shrinkRuns, shrinkSeconds);
        std::fflush(stdout);
        const Replay small = shrink(config, replay, s, o.failure->kind, static_cast<int>(shrinkRuns),
                                    static_cast<double>(shrinkSeconds));
        const std::string file = config.workDir + "/failing-" + modeName(mode) + "-" + std::to_string(s) + ".replay";
        std::ofstream(file, std::ios::binary) << formatReplay(small);
        std::printf("  shortest replay found (soak --seed %llu --replay %s):\n", static_cast<unsigned long long>(s),
                    file.c_str());
        std::istringstream lines(formatReplay(small));
        for (std::string l; std::getline(lines, l);) std::printf("    %s\n", l.c_str());
    }
    std::printf("soak total: %lld frames, %lld lines, %d processes, %d kills, %d failed mode(s)\n", total.frames,
                total.lines, total.processes, total.kills, failed);
    if (!failed) {
        std::error_code ec;
        std::filesystem::remove_all(config.workDir, ec);
    }
    return failed ? 1 : 0;
}
