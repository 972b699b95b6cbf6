// Sets up the engine from the command line and runs the game: headless, driven, or in a window.
#pragma once

#include "app/CommandLine.h"

namespace sp {

class Engine;

/// Opens the store, seeds the generator, registers the scenes and loads the first one.
/// Returns false (after a log line) when the first scene does not exist.
bool setUpGame(Engine& engine, const Options& options);

/// Reads drive commands from standard input until quit or end of input; returns the exit code.
int runDriven(Engine& engine, const Options& options);

/// Runs headless frames until quit (or options.frames); returns the exit code.
int runHeadless(Engine& engine, const Options& options);

/// Runs the game in a window; returns the exit code.
int runWindowed(Engine& engine, const Options& options);

/// Set by SIGINT/SIGTERM: the loops end cleanly and the store is committed.
bool stopSignalled();
void installStopSignals();

}  // namespace sp
