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
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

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

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

bool openWindow(GlWindow& w) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
    if (!w.window) return false;
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) return false;
    SDL_GL_SetSwapInterval(0);
    return true;
}

void closeWindow(GlWindow& w) {
    SDL_GL_DeleteContext(w.context);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
}

GLuint buildProgram(const std::string& vs, const std::string& fs) {
    const GLuint program = glCreateProgram();
    for (const auto& [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        const GLuint sh = glCreateShader(type);
        const char* text = src.c_str();
        glShaderSource(sh, 1, &text, nullptr);
        glCompileShader(sh);
        glAttachShader(program, sh);
        glDeleteShader(sh);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

/// Answers "step N" lines as the game's drive does, drawing and swapping N frames each.
template <class DrawFrame>
void serveSteps(GlWindow& w, DrawFrame draw) {
    std::string line;
    while (std::getline(std::cin, line)) {
        const int n = line.rfind("step ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
        for (int i = 0; i < n; ++i) {
            for (SDL_Event ev; SDL_PollEvent(&ev);) {
            }
            draw();
            SDL_GL_SwapWindow(w.window);
        }
        std::cout << "{\"ok\":true}" << std::endl;
    }
}

// The reference window: what any SDL2 + GL 3.3 program pays before its first frame. With `shaded`,
// each frame also draws one screen-covering triangle through a trivial shader program: the least a
// game draws, and on a software driver the point where its shader compiler and JIT join the process.
int bareWindow(bool shaded) {
    GlWindow w;
    if (!openWindow(w)) return 1;
    GLuint program = 0, vao = 0;
    if (shaded) {
        program = buildProgram(
            "#version 330 core\nvoid main() { vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);"
            " gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n",
            "#version 330 core\nout vec4 c; void main() { c = vec4(0.2, 0.3, 0.4, 1.0); }\n");
        if (!program) return 1;
        glGenVertexArrays(1, &vao);
    }
    serveSteps(w, [&] {
        glClearColor(0.2f, 0.3f, 0.4f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (shaded) {
            glUseProgram(program);
            glBindVertexArray(vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    });
    closeWindow(w);
    return 0;
}

// The reference scene: the least a map of the game's shape costs this driver. One mesh of the
// map's triangle count (a ground grid with boxes standing on it, seen from a player's eye height)
// in one draw, lit by the sun through a 1024 shadow map drawn every frame (the game keeps its map
// for up to four), fogged; and as many programs as the game links, each drawn once, so the
// driver's memory per program is counted too.
const char* const kRefLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj, uShadow;
uniform vec3 uToSun;
out vec3 vColor, vShadow, vAmbient, vPos;
out float vFacing;
void main() {
    vAmbient = mix(vec3(0.32, 0.27, 0.22), vec3(0.42, 0.44, 0.5), aNormal.y * 0.5 + 0.5);
    vFacing = dot(aNormal, uToSun);
    vShadow = (uShadow * vec4(aPos + aNormal * 0.1, 1.0)).xyz;
    vColor = aColor;
    vPos = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* const kRefLitFs = R"(#version 330 core
in vec3 vColor, vShadow, vAmbient, vPos;
in float vFacing;
uniform sampler2DShadow uMap;
uniform vec3 uEye;
out vec4 c;
void main() {
    vec2 edge = min(vShadow.xy, 1.0 - vShadow.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    float sun = mix(1.0, texture(uMap, vec3(vShadow.xy, vShadow.z - 0.0015)), fade);
    vec3 light = vAmbient + vec3(1.15, 1.08, 0.94) * max(vFacing, 0.0) * sun;
    float fog = clamp((distance(vPos, uEye) - 45.0) / 125.0, 0.0, 1.0);
    c = vec4(mix(vColor * light, vec3(0.86, 0.8, 0.7), fog) * (1.0 + VARIANT), 1.0);
}
)";
const char* const kRefDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

int referenceScene(int triangles, int programs) {
    GlWindow w;
    if (!openWindow(w)) return 1;
    std::vector<float> verts;  // position, normal, colour
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 colour) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (const glm::vec3& p : {a, b, c, a, c, d})
            verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z, colour.x, colour.y, colour.z});
    };
    // The ground: 140 m across in 12 x 12 quads, as the game's.
    const int cells = 12;
    const float half = 70.f, step = 2.f * half / cells;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const float x0 = -half + x * step, z0 = -half + z * step;
            quad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, {0.85f, 0.75f, 0.55f});
        }
    // Boxes over the 100 m yard until the count is reached, 12 triangles each.
    uint32_t seed = 12345;
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.f; };
    while (static_cast<int>(verts.size() / 27) + 12 <= triangles) {
        const glm::vec3 at(rnd() * 96.f - 48.f, 0.f, rnd() * 96.f - 48.f);
        const glm::vec3 size(0.3f + rnd() * 1.2f, 0.3f + rnd() * 1.2f, 0.3f + rnd() * 1.2f);
        const glm::vec3 lo = at - glm::vec3(size.x, 0, size.z) * 0.5f,
                        hi = at + glm::vec3(size.x * 0.5f, size.y, size.z * 0.5f);
        const glm::vec3 col(0.5f + 0.4f * rnd(), 0.5f + 0.3f * rnd(), 0.4f + 0.3f * rnd());
        quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, col);  // top
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, col);  // bottom
        quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, col);  // north
        quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, col);  // south
        quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, col);  // east
        quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, col);  // west
    }
    const auto count = static_cast<GLsizei>(verts.size() / 9);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                              reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    const std::string litFs = std::string(kRefLitFs);
    auto variant = [&](int i) {
        std::string fs = litFs;
        fs.insert(fs.find('\n') + 1, "#define VARIANT " + std::to_string(i) + ".0e-9\n");
        return buildProgram(kRefLitVs, fs);
    };
    const GLuint lit = variant(0);
    const GLuint depth = buildProgram(kRefDepthVs, "#version 330 core\nvoid main() {}\n");
    if (!lit || !depth) return 1;
    std::vector<GLuint> extra;
    for (int i = 1; i < programs - 1; ++i) extra.push_back(variant(i));

    GLuint map = 0, fbo = 0;
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1024, 1024, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const glm::vec3 eye(0.f, 1.7f, -42.f), toSun = glm::normalize(glm::vec3(0.45f, 0.75f, -0.5f));
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.f), 1280.f / 720.f, 0.1f, 600.f) *
                               glm::lookAt(eye, eye + glm::vec3(0.f, -0.05f, 1.f), glm::vec3(0.f, 1.f, 0.f));
    const float r = 33.f;
    const glm::mat4 sunViewProj = glm::ortho(-r, r, -r, r, 0.f, 2.f * r + 60.f) *
                                  glm::lookAt(eye + toSun * (r + 60.f), eye, glm::vec3(0.f, 1.f, 0.f));
    const glm::mat4 toMap = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    const glm::mat4 shadow = toMap * sunViewProj;
    bool firstFrame = true;
    glEnable(GL_DEPTH_TEST);
    serveSteps(w, [&] {
        glDisable(GL_CULL_FACE);  // the game's shadow pass casts from both faces
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 1024, 1024);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.f);
        glUseProgram(depth);
        glUniformMatrix4fv(glGetUniformLocation(depth, "uViewProj"), 1, GL_FALSE, glm::value_ptr(sunViewProj));
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1280, 720);
        glClearColor(0.86f, 0.8f, 0.7f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);  // every face is wound outward
        glBindTexture(GL_TEXTURE_2D, map);
        auto useLit = [&](GLuint p) {
            glUseProgram(p);
            glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(glGetUniformLocation(p, "uShadow"), 1, GL_FALSE, glm::value_ptr(shadow));
            glUniform3fv(glGetUniformLocation(p, "uToSun"), 1, glm::value_ptr(toSun));
            glUniform3fv(glGetUniformLocation(p, "uEye"), 1, glm::value_ptr(eye));
        };
        // Every other program draws a few triangles once, so the driver builds its code as the game's.
        if (firstFrame)
            for (GLuint p : extra) {
                useLit(p);
                glDrawArrays(GL_TRIANGLES, 0, 36);
            }
        firstFrame = false;
        useLit(lit);
        glDrawArrays(GL_TRIANGLES, 0, count);
    });
    closeWindow(w);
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
    double firstMs = 0.0;         ///< exec to the answer of the first "step 1"
    std::vector<double> frameMs;  ///< one "step 1" round trip each, after the warm-up
    double peakRssMb = 0.0;
    int mostDrawCalls = -1;           ///< over a few frames after the timed ones (the game's "render" answer)
    int triangles = 0, programs = 0;  ///< of the last of those frames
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
        if (!ok || !ask("render\n")) continue;
        auto field = [&](const char* key) {
            const char* at = std::strstr(buf, key);
            return at ? std::atoi(at + std::strlen(key)) : -1;
        };
        r.mostDrawCalls = std::max(r.mostDrawCalls, field("\"drawCalls\":"));
        r.triangles = field("\"triangles\":");
        r.programs = field("\"programs\":");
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
    std::vector<double> first, frame, frameP95, rss, drawCalls;
    int failures = 0;
    void add(const RunResult& r) {
        if (!r.ok) {
            ++failures;
            return;
        }
        first.push_back(r.firstMs);
        if (!r.frameMs.empty()) {
            frame.push_back(median(r.frameMs));
            std::vector<double> f = r.frameMs;
            std::sort(f.begin(), f.end());
            frameP95.push_back(f[std::min(f.size() - 1, f.size() * 95 / 100)]);
        }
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
    if (args.size() == 3 && args[0] == "--reference-scene")
        return referenceScene(std::max(300, std::atoi(args[1].c_str())), std::max(2, std::atoi(args[2].c_str())));
    int runs = 9;              // the bare window alone swings by 10-20 ms from run to run
    bool onlyMission = false;  // --mission-only: the bare window and the mission, for quick A/B runs
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size()) runs = std::max(5, std::atoi(args[i + 1].c_str()));
        if (args[i] == "--mission-only") onlyMission = true;
    }
    std::string gamePath;  // --game PATH: another build of the game, e.g. to compare before and after
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--game") gamePath = args[i + 1];
    // --reference-shape TRIANGLES PROGRAMS: the reference scene's shape, for a game that cannot tell it.
    std::vector<std::string> reference;
    for (size_t i = 0; i + 2 < args.size(); ++i)
        if (args[i] == "--reference-shape") reference = {"", "--reference-scene", args[i + 1], args[i + 2]};

    // The figures are for a three-core phone-sized budget: three cores and three rasteriser threads,
    // unless the caller pinned the bench already (taskset) or set the threads.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 3) {
        CPU_ZERO(&cpus);
        for (int c = 0; c < 3; ++c) CPU_SET(c, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
    }
    setenv("LP_NUM_THREADS", "3", 0);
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
    Series bareS, shadedS, splashS, missionS, headlessS, emptyS, referenceS, coldSplashS, coldMissionS;
    if (!reference.empty()) reference[0] = self.string();  // else shaped after the mission's first run
    for (int round = 0; round <= runs; ++round) {
        const bool timed = round > 0;
        auto take = [&](Series& s, const std::vector<std::string>& cmd, int warm, int frames, bool draws = false) {
            fs::remove(prefs);
            const RunResult r = runChild(cmd, warm, frames, draws);
            if (timed) s.add(r);
            return r;
        };
        // A player's first start: no shader cache of the driver's, no cache folder of the game's
        // (what the build baked into bin/cache is installed with the game, so it is read).
        auto takeCold = [&](Series& s, const std::vector<std::string>& cmd) {
            const fs::path cold = scratch / ("cold" + std::to_string(round));
            fs::create_directories(cold / "mesa");
            setenv("XDG_CACHE_HOME", (cold / "cache").c_str(), 1);
            setenv("MESA_SHADER_CACHE_DIR", (cold / "mesa").c_str(), 1);
            take(s, cmd, 0, 0);
            unsetenv("MESA_SHADER_CACHE_DIR");
            setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
            fs::remove_all(cold);
        };
        if (display) {
            take(bareS, bare, kWarm, kFrames);
            take(shadedS, shaded, kWarm, kFrames);
            if (!onlyMission) take(splashS, splash, 0, 0);
            const RunResult m = take(missionS, mission, kWarm, kFrames, true);
            if (reference.empty() && m.triangles > 0)
                reference = {self.string(), "--reference-scene", std::to_string(m.triangles), std::to_string(m.programs)};
            if (!reference.empty()) take(referenceS, reference, kWarm, kFrames);
            if (!onlyMission) {
                takeCold(coldSplashS, splash);
                takeCold(coldMissionS, mission);
            }
        }
        if (onlyMission) continue;
        take(emptyS, empty, 0, 0);
        take(headlessS, headless, 0, 0);
    }
    fs::remove_all(scratch);
    if (holdsDisplay) SDL_QuitSubSystem(SDL_INIT_VIDEO);

    using sp::bench::printFigure;
    int failures = bareS.failures + shadedS.failures + splashS.failures + missionS.failures + headlessS.failures +
                   emptyS.failures + referenceS.failures + coldSplashS.failures + coldMissionS.failures;
    if (display) {
        const double bareFirst = median(bareS.first);
        if (!onlyMission) {
            printFigure("exec to first splash frame, windowed", median(splashS.first), "ms", bareFirst, "<= 1.3x");
            printFigure("cold start to first splash frame, windowed", median(coldSplashS.first), "ms", bareFirst,
                        "<= 2x");
            printFigure("cold start to playable mission, windowed", median(coldMissionS.first), "ms", bareFirst, "<= 4x");
        }
        printFigure("exec to playable mission, windowed", median(missionS.first), "ms", bareFirst, "<= 4x");
        // Against a scene of the map's triangles in one draw with a shadow pass every frame (see
        // referenceScene), at render scale 1 on the rasteriser threads the bench is given.
        printFigure("mission frame 1280x720, windowed (median)", median(missionS.frame), "ms", median(referenceS.frame),
                    "<= 1.1x");
        printFigure("mission frame 1280x720, windowed (p95)", median(missionS.frameP95), "ms",
                    median(referenceS.frameP95), "<= 1.4x");
        printFigure("mission peak RSS, windowed", median(missionS.rss), "MB", median(referenceS.rss), "<= ref + 15 MB");
        // WebGL pays per call on a phone; the most over eight frames, two of them with a shadow pass.
        if (!missionS.drawCalls.empty())
            printFigure("draw calls in a mission frame (most of 8)", median(missionS.drawCalls), "calls", 0.0, "<= 100");
        // Context for the ones above.
        printFigure("reference scene frame against the bare window", median(referenceS.frame), "ms", median(bareS.frame),
                    "-");
        printFigure("reference scene peak RSS against the bare window", median(referenceS.rss), "MB", median(bareS.rss),
                    "-");
        printFigure("peak RSS, bare window drawing one shaded triangle", median(shadedS.rss), "MB", median(bareS.rss),
                    "-");
    } else {
        std::printf("no DISPLAY: windowed figures skipped\n");
    }
    if (onlyMission) return failures ? 1 : 0;
    printFigure("headless splash first frame", median(headlessS.first), "ms", median(emptyS.first), "<= 2x");
    printFigure("headless splash peak RSS", median(headlessS.rss), "MB", median(emptyS.rss), "<= 30 MB");
    std::printf("%d timed runs of each; %d failed\n", runs, failures);
    return failures ? 1 : 0;
}
