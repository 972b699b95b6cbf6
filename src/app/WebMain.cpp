// The browser build's entry point. The page's animation frames drive the same engine frames as the
// desktop window; progress lives in IndexedDB; a read-only query lets the page and its tests see
// which screen is up and where things are on it.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Drive.h"
#include "app/DriveKit.h"
#include "app/DriveUi.h"
#include "app/Game.h"
#include "app/Json.h"
#include "app/SdlInput.h"
#include "platform/engine/CacheFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/KitAimAssist.h"
#include "platform/kit/KitHitZone.h"
#include "platform/kit/KitTarget.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsSystem.h"
#include "platform/render/Window.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/RectTransform.h"

// Mounts the kept folders and fills them from IndexedDB; _sp_web_loaded says when they are in.
EM_JS(void, mountStore, (const char* store, const char* cacheDir), {
    // Each folder's database is named by its mount point (the folder's path without a last slash).
    var mounts = [];
    FS.mkdir(UTF8ToString(store));
    mounts.push(FS.mount(IDBFS, {}, UTF8ToString(store)).mount.mountpoint);
    var cache = UTF8ToString(cacheDir);
    if (cache) {
        FS.mkdirTree(cache);
        mounts.push(FS.mount(IDBFS, {}, cache).mount.mountpoint);
    }
    var readHere = function() {
        FS.syncfs(
            true, function(err) {
                if (err) console.error("progress: reading IndexedDB failed:", err);
                _sp_web_loaded(err ? 0 : 1);
            });
    };
    // The page read the databases while the code loaded (index.html): their files go in as
    // FS.syncfs puts them, parents first, with their modes and times, so the next save finds
    // them unchanged. Anything amiss and the store is read here after all.
    var pageRead = null;
    (Module.spStoreRead || Promise.resolve(null))
        .then(function(dbs) {
            pageRead = dbs;
            if (!dbs) return false;
            mounts.forEach(function(mount) {
                var got = dbs[mount];
                if (!got) return;  // not saved yet
                if (got.db.version != IDBFS.DB_VERSION || IDBFS.DB_STORE_NAME != "FILE_DATA")
                    throw new Error(mount + ": another layout");
                var at = {};
                got.keys.forEach(function(k, i) { at[k] = got.values[i]; });
                Object.keys(at).sort().forEach(function(path) {
                    var e = at[path];
                    if (FS.isDir(e.mode))
                        FS.mkdirTree(path, e.mode);
                    else if (FS.isFile(e.mode))
                        FS.writeFile(path, e.contents, {canOwn : true});
                    else
                        throw new Error(path + ": not a file or folder");
                    FS.chmod(path, e.mode);
                    FS.utime(path, e.timestamp, e.timestamp);
                });
                IDBFS.dbs[mount] = got.db;
            });
            return true;
        })
        .catch(function(e) {
            console.log("progress: the page's read of IndexedDB is not used:", e && e.message);
            return false;
        })
        .then(function(read) {
            if (read) return _sp_web_loaded(1);
            // The page's connections go first: the game's own may have to upgrade a database.
            Object.keys(pageRead || {}).forEach(function(mount) {
                pageRead[mount].db.close();
                delete IDBFS.dbs[mount];
            });
            readHere();
        });
});

namespace sp {
namespace {

// IndexedDB holds this folder between visits.
constexpr const char* kStoreDir = "/progress";
// Phone browsers size a CSS pixel as a density-independent pixel, about 1/160 inch. SDL reports
// 96 dpi per device pixel instead, which on a 3x phone made every touch button three times its size.
constexpr float kCssPixelsPerInch = 160.f;

struct WebGame {
    Options options;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<DriveSession> inspector;
    Uint64 last = 0;
    /// Longest game step of one frame in seconds (the page's ?maxdt=); 0: the engine's own limit.
    double maxFrameTime = 0.0;
    bool storeLoaded = false;
    bool started = false;
    bool drawn = false;
    bool stopped = false;
    bool syncing = false;
    bool syncAgain = false;
    uint64_t syncedTransactions = 0;
    std::string answer;
};

WebGame& game() {
    static WebGame g;
    return g;
}

void startSync() {
    WebGame& g = game();
    if (g.syncing) {
        g.syncAgain = true;  // one sync at a time; the next one picks up what came meanwhile
        return;
    }
    g.syncing = true;
    EM_ASM({
        Module.spSaving = true;
        FS.syncfs(
            false, function(err) {
                if (err) console.error("progress: saving to IndexedDB failed:", err);
                _sp_web_synced(err ? 0 : 1);
            });
    });
}

// Saves what the store committed since the last sync.
void syncCommitted() {
    WebGame& g = game();
    if (!g.engine) return;
    const uint64_t n = g.engine->prefs().transactionCount();
    if (n == g.syncedTransactions) return;
    g.syncedTransactions = n;
    startSync();
}

// Degrees right and up from the camera's forward to a world point.
vec3 bearing(const Transform& cam, const vec3& world) {
    const vec3 d = world - cam.position();
    const float f = glm::dot(d, cam.forward()), r = glm::dot(d, cam.right()), u = glm::dot(d, cam.up());
    return {glm::degrees(std::atan2(r, f)), glm::degrees(std::atan2(u, std::hypot(r, f))), glm::length(d)};
}

std::string screenAim(Engine& engine) {
    SceneCamera* cam = SceneCamera::main(engine);
    if (!cam) return json::error("no main camera");
    const Transform& view = cam->transform();
    const vec3 f = view.forward();
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    const uint32_t blockMask = kDefaultRaycastMask & ~(1u << kLayerPlayer) & ~(1u << kLayerPickup);
    // What a player would see: the first thing on the line from the eye to a zone is the target.
    auto inSight = [&](const KitTarget* t, const vec3& at) {
        if (!physics) return false;
        const vec3 d = at - view.position();
        const float dist = glm::length(d);
        if (dist < 0.01f) return true;
        auto hit = physics->raycast(view.position(), d / dist, dist + 0.5f, blockMask);
        return hit && hit->object && hit->object->getComponentInParent<KitTarget>() == t;
    };
    std::string list = "[";
    bool first = true;
    for (KitTarget* t : engine.findObjectsOfType<KitTarget>()) {
        if (!t->targetAlive()) continue;
        const vec3 s = cam->worldToScreenPoint(t->targetPosition());
        list += first ? "{" : ",{";
        first = false;
        list += "\"id\":" + json::number(static_cast<long long>(t->targetId()));
        list += ",\"health\":" + json::number(t->targetHealth());
        list += ",\"screen\":" + json::vec(s);
        // Where each hit zone is on screen: what a thumb on the look pad has to bring to the middle.
        for (KitHitZone* z : t->object().getComponentsInChildren<KitHitZone>(true)) {
            const vec3 at = z->transform().position();
            list += ",\"" + z->zone + "\":" + json::vec(cam->worldToScreenPoint(at));
            list += ",\"" + z->zone + "Bearing\":" + json::vec(bearing(view, at));
            list += std::string(",\"") + z->zone + "Seen\":" + (inSight(t, at) ? "true" : "false");
        }
        list += "}";
    }
    // The target the aim assist has under the crosshair (0: none), as the game itself decides it.
    long long under = 0;
    for (KitAimAssist* a : engine.findObjectsOfType<KitAimAssist>())
        if (a->target()) under = static_cast<long long>(a->target()->targetId());
    return json::Answer()
        .raw("targets", list + "]")
        .integer("under", under)
        .num("yaw", glm::degrees(std::atan2(f.x, f.z)))
        .num("pitch", glm::degrees(std::asin(glm::clamp(f.y, -1.f, 1.f))))
        .integer("width", engine.app().screenWidth)
        .integer("height", engine.app().screenHeight)
        .text();
}

void registerInspectCommands(DriveSession& s) {
    s.registerCommand("center", [&s](const DriveSession::Args& a) {
        if (a.size() != 1) return json::error("usage: center NAME");
        SceneObject* o = s.resolve(a[0]);
        const auto* rt = o ? o->getComponent<ui::RectTransform>() : nullptr;
        if (!rt) return json::error("no canvas element '" + a[0] + "'");
        const vec2 c = rt->screenCenter();
        return json::Answer().boolean("active", o->activeInHierarchy()).num("x", c.x).num("y", c.y).text();
    });
    s.registerCommand("aim", [&s](const DriveSession::Args& a) {
        if (!a.empty()) return json::error("usage: aim");
        return screenAim(s.engine());
    });
}

// Only questions: nothing the page asks may change the game or run a frame.
bool readOnly(const std::vector<std::string>& words) {
    static const std::set<std::string> kAsk = {"scene",   "find",   "active", "text", "image", "time",
                                               "enemies", "player", "center", "aim",  "log"};
    if (words.empty()) return false;
    if (words[0] == "pref") return words.size() == 3 && words[1] == "get";
    if (words[0] == "player") return words.size() == 1;
    return kAsk.count(words[0]) > 0;
}

bool start() {
    WebGame& g = game();
    // Touches arrive as fingers only; a touch must not also click as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    WindowOptions wo;
    wo.gles = true;  // WebGL 2
    // One pixel per CSS pixel: a phone's full device resolution costs its GPU three times the
    // fill for a sharper picture the game does not need.
    wo.highDpi = false;
    wo.width = cssW > 0 ? static_cast<int>(cssW) : 1280;
    wo.height = cssH > 0 ? static_cast<int>(cssH) : 720;
    g.window = std::make_unique<Window>();
    if (!g.window->create(wo)) return false;
    g.engine = std::make_unique<Engine>();
    g.options.prefsPath = std::string(kStoreDir) + "/prefs.sqlite";
    g.options.prefsOwnPath = true;
    if (!setUpGame(*g.engine, g.options, g.window.get())) return false;
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(g.window->sdlWindow(), &drawW, &drawH);
    g.engine->app().displayDpi = kCssPixelsPerInch *
                                 (drawW > 0 && wo.width > 0 ? static_cast<float>(drawW) / wo.width : 1.f);
    g.input = std::make_unique<SdlInput>(*g.engine, *g.window);
    g.inspector = std::make_unique<DriveSession>(*g.engine, g.options.dt);
    registerUiDriveCommands(*g.inspector);
    registerPlayerDriveCommands(*g.inspector);
    registerEnemyDriveCommands(*g.inspector);
    registerInspectCommands(*g.inspector);
    g.syncedTransactions = g.engine->prefs().transactionCount();
    // A test browser on a software renderer draws a few frames a second; ?maxdt= slows the game's
    // clock there instead of letting each frame jump a long way, as --dt fixes it on the desktop.
    const double maxdt = EM_ASM_DOUBLE({
        const m = /[?&]maxdt=([^&]*)/.exec(location.search);
        return m ? Number(decodeURIComponent(m[1])) : 0;
    });
    if (maxdt >= 1e-3 && maxdt <= 1.0 / 3.0)
        g.maxFrameTime = maxdt;
    else if (maxdt != 0.0)
        logWarning("web: maxdt must be seconds from 0.001 to 0.333; the page's value is ignored");
    g.last = SDL_GetPerformanceCounter();
    return true;
}

void stop() {
    WebGame& g = game();
    g.stopped = true;
    emscripten_cancel_main_loop();
    if (g.engine) g.engine->prefs().commit();
    syncCommitted();
    EM_ASM({
        if (Module.spStopped) Module.spStopped();
    });
}

// Once, as soon as the store is in: the first frame then only draws.
void begin() {
    WebGame& g = game();
    if (g.started || g.stopped) return;
    g.started = true;
    if (!start()) {
        logError("web: the game could not start");
        g.stopped = true;
        emscripten_cancel_main_loop();
        // The store's refusal ("already open in another window") is for the page to show.
        const std::string why = g.engine ? g.engine->prefs().refusal() : std::string();
        EM_ASM(
            {
                if (Module.spFailed) Module.spFailed(UTF8ToString($0));
            },
            why.c_str());
        return;
    }
    EM_ASM({
        if (Module.spStarted) Module.spStarted();
    });
}

void frame() {
    WebGame& g = game();
    if (g.stopped || !g.storeLoaded) return;  // the page says it is loading until the store is in
    begin();
    if (g.stopped) return;
    for (SDL_Event ev; SDL_PollEvent(&ev);) g.input->handle(ev);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!g.engine->inBackground()) {
        double dt = static_cast<double>(now - g.last) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (g.maxFrameTime > 0.0) dt = std::min(dt, g.maxFrameTime);
        g.engine->runFrame(dt);
        if (!g.drawn) {
            g.drawn = true;
            EM_ASM({
                if (Module.spFirstFrame) Module.spFirstFrame();
            });
        }
    }
    g.last = now;
    syncCommitted();
    if (g.engine->app().quitRequested()) stop();
}

}  // namespace
}  // namespace sp

extern "C" {

EMSCRIPTEN_KEEPALIVE void sp_web_loaded(int ok) {
    if (!ok) sp::logWarning("progress: IndexedDB could not be read; starting from what is in memory");
    sp::game().storeLoaded = true;
    sp::begin();
}

EMSCRIPTEN_KEEPALIVE void sp_web_synced(int ok) {
    sp::WebGame& g = sp::game();
    g.syncing = false;
    if (g.syncAgain) {
        g.syncAgain = false;
        sp::startSync();
    }
    // spSaving stays true while a later commit still waits to be saved.
    EM_ASM(
        {
            Module.spSaving = $1 != 0;
            if (Module.spSynced) Module.spSynced($0);
        },
        ok, g.syncing ? 1 : 0);
}

// The page is going away or out of sight: commit and save now, the next frame may never come.
EMSCRIPTEN_KEEPALIVE void sp_web_flush() {
    sp::WebGame& g = sp::game();
    if (!g.engine) return;
    g.engine->prefs().commit();
    sp::syncCommitted();
}

// Answers one read-only question as one line of JSON (the drive protocol's answers).
EMSCRIPTEN_KEEPALIVE const char* sp_web_query(const char* line) {
    sp::WebGame& g = sp::game();
    std::istringstream in(line ? line : "");
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!g.inspector)
        g.answer = sp::json::error("the game has not started");
    else if (!sp::readOnly(words))
        g.answer = sp::json::error("only questions are answered here");
    else
        g.answer = g.inspector->handle(line);
    return g.answer.c_str();
}

}  // extern "C"

int main() {
    sp::installStopSignals();
    // Pictures and navigation meshes the game bakes are kept between visits too: drawn again at
    // every start they cost it most of its time to the first frame.
    const std::string cache = sp::userCacheFolder();
    mountStore(sp::kStoreDir, cache.c_str());
    // Frames come with the browser's animation frames; main() returns to the page at once.
    emscripten_set_main_loop(sp::frame, 0, 0);
    return 0;
}
