// The ad facade's scene object, placed in the first scene so it exists before any screen asks
// for an ad.
#pragma once

namespace sp {

class Engine;
class adstest;

/// Creates the object "adstest" in the current scene with the facade, its account ids taken from
/// the publisher settings the ad networks read at start (empty, and logged, without the networks).
/// The facade outlives scene loads; placing it again in a later visit only makes a duplicate that
/// removes itself.
adstest& placeAdFacade(Engine& engine);

}  // namespace sp
