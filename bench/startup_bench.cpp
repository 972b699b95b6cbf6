// Start-up, memory and the windowed frame of the real game binary, each against a reference started
// by this program in the same run and interleaved with it: a bare SDL2 + GL window that clears and
// swaps (for the windowed figures), and the engine alone with an empty scene (for the headless one).
// Every child speaks the drive protocol's "step N", so all are timed the same way: from exec to the
// answer of the first "step 1", i.e. the first presented frame. Medians of --runs (9 unless told; at least 5).
// Windowed figures need a display (DISPLAY); without one they are skipped with a note.
#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The reference window: what any SDL2 + GL 3.3 program pays before its first frame. With `shaded`,
// each frame also draws one screen-covering triangle through a trivial shader program: the least a
// game draws, and on a software driver the point where its shader compiler and JIT join the process.
int bareWindow(bool shaded) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
    if (!w) return 1;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return 1;
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0, vao = 0;
    if (shaded) {
        const char* vs =
            "#version 330 core\nvoid main() { vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);"
            " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n";
        const char* fs = "#version 330 core\nout vec4 c; void main() { c = vec4(0.2, 0.3, 0.4, 1.0); }\n";
        program = glCreateProgram();
        for (const auto& [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            const GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            glAttachShader(program, sh);
            glDeleteShader(sh);
        }
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) return 1;
        glGenVertexArrays(1, &vao);
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const int n = line.rfind("step ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
        for (int i = 0; i < n; ++i) {
            for (SDL_Event ev; SDL_PollEvent(&ev);) {
            }
            glClearColor(0.2f, 0.3f, 0.4f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (shaded) {
                glUseProgram(program);
                glBindVertexArray(vao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            SDL_GL_SwapWindow(w);
        }
        std::cout << "{\"ok\":true}" << std::endl;
    }
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// The engine with every system the game adds but an empty scene: the floor under the headless start.
int emptyEngine() {
    sp::setLogEcho(false);
    sp::Engine engine;
    constexpr int kEmpty = 99;
    engine.registerScene({kEmpty, "Empty", [](sp::Engine&) {}});
    sp::Options o;
    o.headless = true;
    o.scene = kEmpty;
    o.prefsPath = (std::filesystem::temp_directory_path() / ("empty_engine." + std::to_string(getpid()))).string();
    if (!sp::setUpGame(engine, o, nullptr)) return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        const int n = line.rfind("step ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60.0);
        std::cout << "{\"ok\":true}" << std::endl;
    }
    engine.prefs().close();
    std::filesystem::remove(o.prefsPath);
    return 0;
}

struct RunResult {
    bool ok = false;
    double firstMs = 0.0;             ///< exec to the answer of the first "step 1"
    std::vector<double> frameMs;      ///< one "step 1" round trip each, after the warm-up
    double peakRssMb = 0.0;
    int mostDrawCalls = -1;           ///< over a few frames after the timed ones (the game's "render" answer)
};

/// Starts argv, steps once (timed), warms up, then times `frames` single steps; ends by closing stdin.
RunResult runChild(const std::vector<std::string>& argv, int warmFrames, int frames, bool drawCalls = false) {
    RunResult r;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return r;
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        close(in[1]);
        close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    FILE* answers = fdopen(out[0], "r");
    char buf[4096];
    auto ask = [&](const char* cmd) {
        if (::write(in[1], cmd, std::strlen(cmd)) < 0) return false;
        pollfd p{out[0], POLLIN, 0};
        // A child that hangs must not hang the bench.
        if (poll(&p, 1, 60000) <= 0) return false;
        if (!std::fgets(buf, sizeof buf, answers)) return false;
        return std::strstr(buf, "\"ok\":true") != nullptr;
    };
    bool ok = ask("step 1\n");
    r.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ok && warmFrames > 0) ok = ask(("step " + std::to_string(warmFrames) + "\n").c_str());
    for (int i = 0; ok && i < frames; ++i) {
        const Clock::time_point f0 = Clock::now();
        ok = ask("step 1\n");
        r.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
    }
    // Eight frames cover two redraws of the sun's shadow map, which it keeps for four.
    // A game without the "render" command (an older build under --game) just prints no figure.
    for (int i = 0; ok && drawCalls && i < 8; ++i) {
        ok = ask("step 1\n");
        if (const char* at = ok && ask("render\n") ? std::strstr(buf, "\"drawCalls\":") : nullptr)
            r.mostDrawCalls = std::max(r.mostDrawCalls, std::atoi(at + 12));
    }
    close(in[1]);
    int status = 0;
    rusage usage{};
    if (!ok) kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    fclose(answers);
    r.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Series {
    std::vector<double> first, frame, rss, drawCalls;
    int failures = 0;
    void add(const RunResult& r) {
        if (!r.ok) {
            ++failures;
            return;
        }
        first.push_back(r.firstMs);
        if (!r.frameMs.empty()) frame.push_back(median(r.frameMs));
        rss.push_back(r.peakRssMb);
        if (r.mostDrawCalls >= 0) drawCalls.push_back(r.mostDrawCalls);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--bare-window") return bareWindow(false);
    if (!args.empty() && args[0] == "--shaded-window") return bareWindow(true);
    if (!args.empty() && args[0] == "--empty-engine") return emptyEngine();
    int runs = 9;  // the bare window alone swings by 10-20 ms from run to run
    bool onlyMission = false;  // --mission-only: the bare window and the mission, for quick A/B runs
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size()) runs = std::max(5, std::atoi(args[i + 1].c_str()));
        if (args[i] == "--mission-only") onlyMission = true;
    }
    std::string gamePath;  // --game PATH: another build of the game, e.g. to compare before and after
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--game") gamePath = args[i + 1];

    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string game = gamePath.empty() ? (self.parent_path() / "strikepoint").string() : gamePath;
    const fs::path scratch = fs::temp_directory_path() / ("startup_bench." + std::to_string(getpid()));
    fs::create_directories(scratch);
    // The cache folder is the bench's own, filled by the untimed first round as a player's first start would.
    setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    const std::string prefs = (scratch / "prefs.sqlite").string();
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");

    const std::vector<std::string> bare = {self.string(), "--bare-window"};
    const std::vector<std::string> shaded = {self.string(), "--shaded-window"};
    const std::vector<std::string> empty = {self.string(), "--empty-engine"};
    const std::vector<std::string> splash = {game, "--drive", "--prefs", prefs};
    const std::vector<std::string> mission = {game, "--drive", "--prefs", prefs, "--scene", "4"};
    const std::vector<std::string> headless = {game, "--headless", "--drive", "--prefs", prefs};
    constexpr int kWarm = 120, kFrames = 120;

    // An X server resets when its last client leaves, and the next client to connect waits for
    // the reset (~20 ms here). Children run one at a time, so without a connection of our own every
    // windowed child would pay it after the one before; in the round order that is always the
    // game, never the bare window, which follows the headless runs.
    const bool holdsDisplay = display && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    Series bareS, shadedS, splashS, missionS, headlessS, emptyS;
    for (int round = 0; round <= runs; ++round) {
        const bool timed = round > 0;
        auto take = [&](Series& s, const std::vector<std::string>& cmd, int warm, int frames, bool draws = false) {
            fs::remove(prefs);
            const RunResult r = runChild(cmd, warm, frames, draws);
            if (timed) s.add(r);
        };
        if (display) {
            take(bareS, bare, kWarm, kFrames);
            take(shadedS, shaded, kWarm, kFrames);
            if (!onlyMission) take(splashS, splash, 0, 0);
            take(missionS, mission, kWarm, kFrames, true);
        }
        if (onlyMission) continue;
        take(emptyS, empty, 0, 0);
        take(headlessS, headless, 0, 0);
    }
    fs::remove_all(scratch);
    if (holdsDisplay) SDL_QuitSubSystem(SDL_INIT_VIDEO);

    using sp::bench::printFigure;
    int failures = bareS.failures + shadedS.failures + splashS.failures + missionS.failures + headlessS.failures + emptyS.failures;
    if (display) {
        const double bareFirst = median(bareS.first);
        if (!onlyMission)
            printFigure("exec to first splash frame, windowed", median(splashS.first), "ms", bareFirst, "<= 1.5x");
        printFigure("exec to playable mission, windowed", median(missionS.first), "ms", bareFirst, "<= 4x");
        printFigure("mission frame 1280x720, windowed (median)", median(missionS.frame), "ms", median(bareS.frame),
                    "<= 12 ms");
        printFigure("mission peak RSS, windowed", median(missionS.rss), "MB", median(bareS.rss), "<= ref + 40 MB");
        // WebGL pays per call on a phone; the most over eight frames, two of them with a shadow pass.
        if (!missionS.drawCalls.empty())
            printFigure("draw calls in a mission frame (most of 8)", median(missionS.drawCalls), "calls", 0.0, "<= 100");
        // Context for the one above: what drawing anything through a shader costs on this driver.
        printFigure("peak RSS, bare window drawing one shaded triangle", median(shadedS.rss), "MB", median(bareS.rss), "-");
    } else {
        std::printf("no DISPLAY: windowed figures skipped\n");
    }
    if (onlyMission) return failures ? 1 : 0;
    printFigure("headless splash first frame", median(headlessS.first), "ms", median(emptyS.first), "<= 2x");
    printFigure("headless splash peak RSS", median(headlessS.rss), "MB", median(emptyS.rss), "<= 30 MB");
    std::printf("%d timed runs of each; %d failed\n", runs, failures);
    return failures ? 1 : 0;
}
