// Fills a folder with what a first start would otherwise build (nav meshes, costly pictures), run
// when the game is built: the game reads it as its shipped cache (shippedCacheFolder()).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "content/prefabs/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        std::cerr << "usage: sp_bake_cache FOLDER\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    // Made afresh: entries are keyed by content, so old ones would only pile up.
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "sp_bake_cache: cannot make " << out << ": " << ec.message() << "\n";
        return 1;
    }
    setenv("SP_CACHE_DIR", out.c_str(), 1);
    setenv("SP_SHIPPED_CACHE_DIR", "off", 1);  // never copy an older shipped cache into the new one
    sp::setLogEcho(false);
    const fs::path store = fs::temp_directory_path() / ("sp_bake_cache." + std::to_string(getpid()) + ".sqlite");
    int code = 0;
    {
        sp::Engine engine;
        sp::Options o;
        o.headless = true;
        o.prefsPath = store.string();
        if (!sp::setUpGame(engine, o, nullptr)) {
            std::cerr << "sp_bake_cache: the game did not start\n";
            return 1;
        }
        // Every scene once: loading a map builds its nav mesh into the folder.
        for (int i = 0; i < engine.sceneCount(); ++i) {
            if (!engine.loadSceneNow(i)) {
                std::cerr << "sp_bake_cache: scene " << i << " did not load\n";
                code = 1;
                continue;
            }
            for (int f = 0; f < 3; ++f) engine.runFrame(1.0 / 60.0);
        }
        sp::drawAllGamePictures();
        engine.prefs().close();
    }
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(store.string() + suffix, ec);
    return code;
}
