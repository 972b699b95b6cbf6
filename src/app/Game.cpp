#include "app/Game.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iostream>
#include <string>

#include "app/Drive.h"
#include "app/DriveAds.h"
#include "app/DriveApp.h"
#include "app/DriveArena.h"
#include "app/DriveDressing.h"
#include "app/DriveKit.h"
#include "app/DrivePad.h"
#include "app/DriveUi.h"
#include "app/Json.h"
#include "app/OptionsApplier.h"
#include "app/PortraitGuard.h"
#include "app/SceneTable.h"
#include "app/SdlGamepad.h"
#include "app/SdlInput.h"
#include "app/StoredKeys.h"
#include "ids/GameIds.h"
#include "mission/Constants.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/engine/Log.h"
#include "platform/nav/scene/NavComponents.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/RenderSystem.h"
#include "platform/tween/scene/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PadFocus.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/gui/ImmediateGui.h"

namespace sp {
namespace {
volatile std::sig_atomic_t g_stop = 0;
// Written by the signal handler so a wait for the next drive command wakes at once.
int g_wakeFds[2] = {-1, -1};
void onSignal(int) {
    g_stop = 1;
    if (g_wakeFds[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t n = ::write(g_wakeFds[1], "", 1);
        errno = saved;
    }
}
constexpr size_t kMaxLine = 4096;

// One command line from standard input, read unbuffered by the C++ streams so that a stop signal
// can end the wait (see onSignal). A client that never sends a newline must not make memory grow
// without end: the rest of an overlong line is read and dropped. False at end of input or on a stop.
bool readCommandLine(std::string& line, bool& tooLong) {
    static std::string pending;  // read, not yet taken
    static bool ended = false;
    line.clear();
    tooLong = false;
    for (;;) {
        const size_t nl = pending.find('\n');
        const size_t end = nl == std::string::npos ? pending.size() : nl;
        // One byte past the cap is enough to know the line is too long.
        const size_t room = kMaxLine + 1 - line.size();
        if (end > room) tooLong = true;
        line.append(pending, 0, std::min(end, room));
        pending.erase(0, nl == std::string::npos ? end : nl + 1);
        if (nl != std::string::npos) return true;
        if (ended) return !line.empty() || tooLong;
        if (stopSignalled()) return false;
        pollfd fds[2] = {{0, POLLIN, 0}, {g_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, g_wakeFds[0] >= 0 ? 2 : 1, -1) <= 0) {
            if (errno != EINTR) ended = true;
            continue;
        }
        if (!fds[0].revents) continue;
        char buffer[65536];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n > 0)
            pending.assign(buffer, static_cast<size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            ended = true;
    }
}
}  // namespace

bool stopSignalled() { return g_stop != 0; }

void installStopSignals() {
    if (g_wakeFds[0] < 0 && ::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) g_wakeFds[0] = g_wakeFds[1] = -1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

bool setUpGame(Engine& engine, const Options& o, Window* window) {
    // At once, if main() has not; a headless run has no window to bring up meanwhile.
    if (!o.headless) prefetchStartScene(o.scene);
    engine.app().headless = o.headless;
    engine.app().editor = o.editor;
    engine.app().screenWidth = o.screenWidth;
    engine.app().screenHeight = o.screenHeight;
    if (window && window->isOpen())
        if (float dpi = 0.f;
            SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window->sdlWindow()), &dpi, nullptr, nullptr) == 0)
            engine.app().displayDpi = dpi;
    if (o.dpi > 0.f) engine.app().displayDpi = o.dpi;
    if (o.offline) engine.app().overrideReachability(Reachability::NotReachable);
    if (o.headless) {
        engine.clampFrames = false;  // the runner's frame time is what it is given
        engine.app().setURLOpener([](const std::string&) { return true; });
    }
    engine.random().setSeed(o.seedGiven ? o.seed : (o.headless ? 0 : static_cast<uint64_t>(std::time(nullptr))));
    PrefStore::OpenOptions store;
    // A file the player names is only written when it is a store; the game's own may be moved aside.
    store.refuseForeign = !o.prefsPath.empty() && !o.prefsOwnPath;
    store.keep = gameKeepsStoredValue;
    const auto opened = engine.prefs().open(o.prefsPath.empty() ? PrefStore::defaultPath() : o.prefsPath, store);
    if (opened == PrefStore::OpenResult::InUse || opened == PrefStore::OpenResult::NotAStore) return false;
    // The mission clock is rewritten every second; losing its last second to a power cut is harmless.
    engine.prefs().setTransient(ids::kMinutesAndSeconds);

    // Frame hooks run by each system's phase (the GUI ends its frame before the renderer draws it),
    // and within a phase in the order added here.
    engine.addSystem<Gamepad>(engine);
    engine.addSystem<ui::EventSystem>(engine);
    engine.addSystem<ui::PadFocus>(engine);
    engine.addSystem<PortraitGuard>(engine);
    engine.addSystem<PhysicsSystem>(engine);
    engine.addSystem<AnimationSystem>();
    engine.addSystem<NavSystem>(engine);
    engine.addSystem<TweenSystem>();
    engine.addSystem<AudioSystem>(engine, !o.headless);
    auto& uiSystem = engine.addSystem<ui::UiSystem>(engine);
    auto& gui = engine.addSystem<ImmediateGui>(engine);
    engine.addSystem<OptionsApplier>(engine, window);
    addAdNetworks(engine, o.prefsPath.empty() ? std::string() : publisherPathBeside(o.prefsPath));
    std::unique_ptr<Renderer> renderer;
    if (window) renderer = GlRenderer::create(*window, rendererOptionsFor(Settings(engine).renderQuality()));
    if (!renderer) renderer = std::make_unique<NullRenderer>();
    auto& rs = engine.addSystem<RenderSystem>(engine, std::move(renderer), window);
    rs.setCanvasSource([&uiSystem] { return &uiSystem.canvas(); });
    // Canvases marked to stay over the immediate GUI join its picture only on frames that have them.
    rs.setOverlaySource([&gui, &uiSystem, joined = std::make_shared<Canvas2D>()]() -> const Canvas2D* {
        if (uiSystem.canvasOverGui().batches().empty()) return &gui.canvas();
        *joined = gui.canvas();
        joined->append(uiSystem.canvasOverGui());
        return joined.get();
    });
    auto textures = [&rs](const std::shared_ptr<const Image>& picture) { return rs.texture(picture); };
    uiSystem.setTextureSource(textures);
    gui.setTextureSource(textures);
    if (window && window->size().x > 0)
        uiSystem.setPixelScale(static_cast<float>(window->drawableSize().x) / static_cast<float>(window->size().x));
    registerGameScenes(engine);
    if (!engine.sceneInfo(o.scene)) {
        logError("there is no scene with build index ", o.scene);
        return false;
    }
    return engine.loadSceneNow(o.scene);
}

void registerRenderDriveCommands(DriveSession& session) {
    session.registerCommand("screenshot", [&session](const DriveSession::Args& a) {
        if (a.size() != 1) return json::error("usage: screenshot PATH");
        RenderSystem* rs = RenderSystem::of(session.engine());
        std::string why;
        if (!rs || !rs->screenshot(a[0], why)) return json::error(rs ? why : "no renderer");
        return json::Answer().str("path", a[0]).text();
    });
    session.registerCommand("render", [&session](const DriveSession::Args& a) {
        if (!a.empty()) return json::error("usage: render");
        RenderSystem* rs = RenderSystem::of(session.engine());
        if (!rs) return json::error("no renderer");
        const RenderStats& s = rs->renderer().stats();
        return json::Answer()
            .boolean("headless", rs->headless())
            .integer("drawCalls", s.drawCalls)
            .integer("triangles", s.triangles)
            .integer("meshDraws", s.meshDraws)
            .integer("meshesDrawn", s.meshesDrawn)
            .integer("shadowCasters", s.shadowCasters)
            .integer("canvasBatches", s.canvasBatches)
            .integer("pointLights", s.pointLights)
            .integer("programs", s.programs)
            .num("renderScale", rs->renderer().settings().renderScale)
            .text();
    });
}

int runDriven(Engine& engine, const Options& o, Window* window) {
    DriveSession session(engine, o.dt);
    session.setStopCheck(stopSignalled);
    if (OptionsApplier* glue = OptionsApplier::of(engine)) glue->setAutoRenderScale(false);
    registerUiDriveCommands(session);
    registerAdDriveCommands(session);
    registerAppDriveCommands(session);
    registerPlayerDriveCommands(session);
    registerEnemyDriveCommands(session);
    registerArenaDriveCommands(session);
    registerRenderDriveCommands(session);
    registerDressingDriveCommands(session);
    registerPadDriveCommands(session);
    std::unique_ptr<SdlInput> events;
    std::unique_ptr<SdlGamepad> pad;
    if (window) {
        events = std::make_unique<SdlInput>(engine, *window);
        pad = std::make_unique<SdlGamepad>(Gamepad::of(engine));
    }
    std::string line;
    bool tooLong = false;
    while (!session.quitRequested() && !stopSignalled() && readCommandLine(line, tooLong)) {
        if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
        // A driven window still answers its window system between commands.
        if (events) {
            if (engine.time().frameCount > 0) pad->start();  // the first picture does not wait for it
            for (SDL_Event ev; SDL_PollEvent(&ev);)
                if (!pad->handle(ev)) events->handle(ev);
            events->afterEvents();
        }
        std::string answer = tooLong || line.size() > kMaxLine ? json::error("line longer than 4096 characters")
                                                               : session.handle(line);
        std::cout << answer << '\n' << std::flush;
        if (engine.app().quitRequested()) break;
    }
    engine.prefs().commit();
    return 0;
}

int runHeadless(Engine& engine, const Options& o) {
    // A negative frame count means no limit, while 0 runs no frame at all.
    for (long long i = 0; (o.frames < 0 || i < o.frames) && !engine.app().quitRequested() && !stopSignalled(); ++i)
        engine.runFrame(o.dt);
    engine.prefs().commit();
    return 0;
}

}  // namespace sp
