// The sound bank's recipes: each returns raw samples; the bank finishes them (DC, fades, peak).
#pragma once

#include "content/sounds/Synth_internal.h"

namespace sp::recipes {

using synth::Buffer;

Buffer shotPistol();
Buffer shotSmg();
Buffer shotShotgun();
Buffer shotRifle();
Buffer shotAssault();
Buffer shotSniper();
Buffer shotRocket();
Buffer reload();
Buffer emptyClick();

Buffer explosion(int variant);
Buffer impact(int variant);
Buffer grenadeThrow();
Buffer grenadeBounce();
Buffer footstep();
Buffer rocketFly();
Buffer robotShot();

Buffer uiClick();
Buffer pickup();
Buffer fullHealth();
Buffer coin();
Buffer headshot();

/// A small metallic mechanism click at `start` seconds: a resonant noise tick plus ringing partials.
void addClick(Buffer& b, synth::Rng& rng, float start, float hz, float gain);

}  // namespace sp::recipes
