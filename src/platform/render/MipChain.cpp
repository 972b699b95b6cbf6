#include "platform/render/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

namespace sp {

namespace {

// Rows [yBegin, yEnd) of the level below `src` (sw x sh).
void halveRows(const uint8_t* src, int sw, int sh, int channels, MipLevel& level, int yBegin, int yEnd) {
    for (int y = yBegin; y < yEnd; ++y) {
        // Rows (and below, columns) the block covers: 2, or 3 where an odd edge is folded in.
        const int y0 = std::min(2 * y, sh - 1);
        const int y1 = std::min(2 * y + 1, sh - 1);
        const int y2 = (sh & 1) && y == level.height - 1 && sh > 1 ? sh - 1 : -1;
        // Away from a folded edge every texel is a plain 2x2 block: the quick loop does those.
        const bool plainRow = y2 < 0 && 2 * y + 1 < sh;
        const int plainX = sw >= 2 ? ((sw & 1) ? level.width - 1 : level.width) : 0;
        if (plainRow) {
            const uint8_t* r0 = src + static_cast<size_t>(2 * y) * sw * channels;
            const uint8_t* r1 = r0 + static_cast<size_t>(sw) * channels;
            uint8_t* out = level.pixels.data() + static_cast<size_t>(y) * level.width * channels;
            if (channels == 4) {
                // All four channels at once, two to a 16-bit lane: a sum of four bytes and the
                // rounding fits in one, so each lane comes out as the byte loop's would.
                constexpr uint32_t kLanes = 0x00FF00FFu;
                for (int x = 0; x < plainX; ++x, out += 4) {
                    uint32_t t[4];
                    std::memcpy(&t[0], r0 + 8 * x, 4);
                    std::memcpy(&t[1], r0 + 8 * x + 4, 4);
                    std::memcpy(&t[2], r1 + 8 * x, 4);
                    std::memcpy(&t[3], r1 + 8 * x + 4, 4);
                    uint32_t even = 0x00020002u, odd = 0x00020002u;
                    for (const uint32_t v : t) {
                        even += v & kLanes;
                        odd += (v >> 8) & kLanes;
                    }
                    const uint32_t texel = ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
                    std::memcpy(out, &texel, 4);
                }
            } else {
                for (int x = 0; x < plainX; ++x, out += channels)
                    for (int c = 0, k = 2 * x * channels; c < channels; ++c, ++k)
                        out[c] = static_cast<uint8_t>((r0[k] + r0[k + channels] + r1[k] + r1[k + channels] + 2) / 4);
            }
        }
        for (int x = plainRow ? plainX : 0; x < level.width; ++x) {
            const int x0 = std::min(2 * x, sw - 1);
            const int x1 = std::min(2 * x + 1, sw - 1);
            const int x2 = (sw & 1) && x == level.width - 1 && sw > 1 ? sw - 1 : -1;
            const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
            const int nx = x2 >= 0 ? 3 : 2, ny = y2 >= 0 ? 3 : 2;
            for (int c = 0; c < channels; ++c) {
                unsigned sum = 0;
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i) sum += src[(static_cast<size_t>(ys[j]) * sw + xs[i]) * channels + c];
                const unsigned n = static_cast<unsigned>(nx * ny);
                level.pixels[(static_cast<size_t>(y) * level.width + x) * channels + c] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
}

}  // namespace

void forRowBands(int rows, size_t bytesPerRow, const std::function<void(int, int)>& work) {
    // Below about a megabyte a thread costs more than it saves.
    constexpr size_t kBandBytes = 1 << 20;
    constexpr int kMaxBands = 4;
    const size_t total = static_cast<size_t>(std::max(rows, 0)) * bytesPerRow;
    int bands = static_cast<int>(std::clamp<size_t>(total / kBandBytes, 1, kMaxBands));
#ifdef __EMSCRIPTEN__
    bands = 1;  // no threads in the browser build
#endif
    // Never more bands than rows, and never zero, since bandStart divides by it. With no rows,
    // work still runs once, on (0, 0).
    bands = std::min(bands, std::max(rows, 1));
    std::vector<std::thread> helpers;
    // Each band ends where the next begins: 10 rows in 4 bands start at 0, 2, 5 and 7.
    const auto bandStart = [&](int b) { return static_cast<int>(static_cast<long long>(rows) * b / bands); };
    int first = bands;  // bands from here on run on this thread
    for (int b = 1; b < bands; ++b) {
        try {
            helpers.emplace_back(work, bandStart(b), bandStart(b + 1));
        } catch (const std::system_error&) {
            // No further thread could be started: the helpers already running keep their bands and
            // this thread takes the rest after band 0.
            first = b;
            break;
        }
    }
    work(0, bandStart(1));
    for (int b = first; b < bands; ++b) work(bandStart(b), bandStart(b + 1));
    // Must finish before returning, because work may refer to the caller's locals, as the lambda
    // in buildMipChain does.
    for (std::thread& t : helpers) t.join();
}

std::vector<MipLevel> buildMipChain(const uint8_t* pixels, int width, int height, int channels) {
    std::vector<MipLevel> chain;
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4) return chain;
    const uint8_t* src = pixels;
    int sw = width, sh = height;
    // A 5x3 picture yields 2x1 and then 1x1.
    while (sw > 1 || sh > 1) {
        MipLevel level;
        level.width = std::max(1, sw / 2);
        level.height = std::max(1, sh / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * level.height * channels);
        // Each output row reads two source rows, so the work is measured in source bytes.
        forRowBands(level.height, static_cast<size_t>(sw) * channels * 2,
                    [&](int y0, int y1) { halveRows(src, sw, sh, channels, level, y0, y1); });
        chain.push_back(std::move(level));
        // Taken from the stored level, as `level` has been moved from.
        src = chain.back().pixels.data();
        sw = chain.back().width;
        sh = chain.back().height;
    }
    return chain;
}

}  // namespace sp
