// Strikepoint: a touch-first first-person shooter.
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/SceneTable.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sp::parseCommandLine(args, error);
    if (!options) {
        std::cerr << "strikepoint: " << error << "\n" << sp::usageText();
        return 2;
    }
    if (options->help) {
        std::cout << sp::usageText();
        return 0;
    }
    sp::installStopSignals();

    std::unique_ptr<sp::Window> window;
    if (!options->headless) {
#ifdef __GLIBC__
        // Loading frees many large blocks (decoded pictures, meshes before upload); with the
        // allocator's sliding threshold they come back as heap holes that stay resident all game.
        // A fixed threshold keeps them mapped on their own and returned on free.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        sp::Window::preloadDriver();
        // Touches arrive as fingers only; a touch must not also click as a mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        window = std::make_unique<sp::Window>();
        sp::WindowOptions wo;
        wo.width = options->screenWidth;
        wo.height = options->screenHeight;
        // The start scene's stored pictures are read while the window and its GL context come up.
        wo.onVideoStarted = [&] { sp::prefetchStartScene(options->scene, sp::GlRenderer::prepareTexels); };
        if (!window->create(wo)) {
            std::cerr << "strikepoint: no window could be opened (see above); --headless runs without one\n";
            return 1;
        }
    }

    int code;
    {
        sp::Engine engine;
        if (!sp::setUpGame(engine, *options, window.get())) {
            const std::string& refusal = engine.prefs().refusal();
            if (refusal.empty()) return 2;
            // A player who started the game from a menu sees no terminal.
            if (window && !options->drive)
                if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Strikepoint", refusal.c_str(), nullptr) != 0)
                    std::cerr << "strikepoint: cannot show a message box: " << SDL_GetError() << "\n";
            return 1;
        }
        if (options->drive)
            code = sp::runDriven(engine, *options, window.get());
        else if (window)
            code = sp::runWindowed(engine, *window);
        else
            code = sp::runHeadless(engine, *options);
        engine.prefs().close();
    }
    window.reset();
    return code;
}
