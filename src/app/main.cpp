// Strikepoint: a touch-first first-person shooter.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/engine/Engine.h"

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
    sp::Engine engine;
    if (!sp::setUpGame(engine, *options)) return 2;
    int code;
    if (options->drive)
        code = sp::runDriven(engine, *options);
    else if (options->headless)
        code = sp::runHeadless(engine, *options);
    else
        code = sp::runWindowed(engine, *options);
    engine.prefs().close();
    return code;
}
