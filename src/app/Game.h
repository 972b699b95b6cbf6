// Sets up the engine from the command line and runs the game: headless, driven, or in a window.
#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace sp {

class Engine;
class Window;

/// Opens the store, seeds the generator, adds the systems (render with the window, or headless),
/// registers the scenes and loads the first one. Returns false (after a log line) when the first
/// scene does not exist, or when the store is refused (engine.prefs().refusal() says why).
bool setUpGame(Engine& engine, const Options& options, Window* window);

/// Reads drive commands from standard input until quit or end of input; returns the exit code.
/// With a window, SDL events are pumped between commands so the window stays alive.
int runDriven(Engine& engine, const Options& options, Window* window);

/// Runs headless frames until quit (or options.frames); returns the exit code.
int runHeadless(Engine& engine, const Options& options);

/// Runs the game in its window until quit; returns the exit code.
int runWindowed(Engine& engine, Window& window);

/// Set by SIGINT/SIGTERM: the loops end cleanly and the store is committed.
bool stopSignalled();
void installStopSignals();

}  // namespace sp
