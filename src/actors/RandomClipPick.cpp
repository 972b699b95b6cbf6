/*
 * Plays a random clip from the caller's list and reorders that list to remember which clip to
 * leave out next.
 */
#include "actors/RandomClipPick.h"

#include <utility>

#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Random.h"

namespace sp {

bool playRandomClip(Random& random, AudioSource& source, std::vector<ClipPtr>& clips) {
    const int n = static_cast<int>(clips.size());
    if (n < 2) return false;
    const int i = random.range(1, n);  // the top is excluded: 1..n-1
    source.clip = clips[static_cast<size_t>(i)];
    source.pitch = 0.9f + 0.1f * random.value();
    source.play();
    // Picking index 2 of A, B, C leaves C, B, A.
    std::swap(clips[static_cast<size_t>(i)], clips[0]);
    return true;
}

}  // namespace sp
