#include "app/Game.h"

#include <csignal>
#include <ctime>
#include <iostream>
#include <string>

#include "app/Drive.h"
#include "app/DriveUi.h"
#include "app/Json.h"
#include "app/SceneTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace sp {
namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
constexpr size_t kMaxLine = 4096;
}  // namespace

bool stopSignalled() { return g_stop != 0; }

void installStopSignals() {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

bool setUpGame(Engine& engine, const Options& o) {
    engine.app().headless = o.headless;
    engine.app().editor = o.editor;
    engine.app().screenWidth = o.screenWidth;
    engine.app().screenHeight = o.screenHeight;
    if (o.offline) engine.app().overrideReachability(Reachability::NotReachable);
    if (o.headless) {
        engine.clampFrames = false;  // the runner's frame time is what it is given
        engine.app().setURLOpener([](const std::string&) { return true; });
    }
    engine.random().setSeed(o.seedGiven ? o.seed : (o.headless ? 0 : static_cast<uint64_t>(std::time(nullptr))));
    engine.prefs().open(o.prefsPath.empty() ? PrefStore::defaultPath() : o.prefsPath);
    engine.addSystem<ui::UiSystem>(engine);
    engine.addSystem<ui::EventSystem>(engine);
    registerGameScenes(engine);
    if (!engine.sceneInfo(o.scene)) {
        logError("there is no scene with build index ", o.scene);
        return false;
    }
    return engine.loadSceneNow(o.scene);
}

int runDriven(Engine& engine, const Options& o) {
    DriveSession session(engine, o.dt);
    registerUiDriveCommands(session);
    std::string line;
    while (!session.quitRequested() && !stopSignalled() && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer =
            line.size() > kMaxLine ? json::error("line longer than 4096 characters") : session.handle(line);
        std::cout << answer << '\n' << std::flush;
        if (engine.app().quitRequested()) break;
    }
    engine.prefs().commit();
    return 0;
}

int runHeadless(Engine& engine, const Options& o) {
    for (long long i = 0; (o.frames < 0 || i < o.frames) && !engine.app().quitRequested() && !stopSignalled(); ++i)
        engine.runFrame(o.dt);
    engine.prefs().commit();
    return 0;
}

}  // namespace sp
