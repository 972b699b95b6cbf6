// The random clip pick shared by blasts and sound helpers: never the clip in slot 0, and the clip
// just played moves there, so the next pick is always another one.
#pragma once

#include <vector>

#include "platform/audio/Clip.h"

namespace sp {

class AudioSource;
class Random;

/// Picks index 1..n-1, plays it once on source at pitch 0.9-1.0 and swaps it into slot 0. With
/// fewer than two clips nothing is picked and it returns false.
bool playRandomClip(Random& random, AudioSource& source, std::vector<ClipPtr>& clips);

}  // namespace sp
