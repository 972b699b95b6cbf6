// Mipmap levels made on the CPU. A software GL driver compiles a blit shader for every format the
// first time glGenerateMipmap meets it, which cost more than the whole first frame; halving a
// picture here costs a fraction of a millisecond for the sizes the game uploads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sp {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< tightly packed, `channels` bytes a texel
};

/// Levels 1 and down to 1x1 (level 0 is the caller's) of a tightly packed 8-bit picture, each texel
/// the rounded mean of the 2x2 block under it; an odd last row or column folds into its neighbour.
/// Empty for a picture of one texel, a bad size or a channel count outside 1..4.
std::vector<MipLevel> buildMipChain(const uint8_t* pixels, int width, int height, int channels);

/// Runs work(firstRow, endRow) over bands covering [0, rows): on this thread for a small picture, on
/// up to four threads at once for a big one (the full-screen title costs ~10 ms on one). Bands must
/// write disjoint rows.
void forRowBands(int rows, size_t bytesPerRow, const std::function<void(int, int)>& work);

}  // namespace sp
