// The splash (scene 0) and the main menu (scene 1).
#pragma once

#include "content/art/PictureBank.h"
#include "ids/GameIds.h"

namespace sp {

class Engine;

/// The title fading in, the ad facade and the connectivity guard (both outlive the scene).
void buildSplashScene(Engine& engine);
/// Starts reading the splash's stored pictures off the game thread; for a start at the splash.
void prefetchSplashPictures(PictureReady ready = {});
/// The yard at dusk behind Play, rate, more apps, quit with its question, and the consent dialog.
void buildMainMenuScene(Engine& engine);

}  // namespace sp
