/*
 * Expands a 64-bit seed into four state words and draws ints, floats and random points from that
 * one stream. Each draw advances the shared state, so adding, removing or reordering calls changes
 * the results that follow for the same seed. The noise at the end is separate: it reads a constant
 * table and its two inputs, and neither uses nor advances a generator.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace sp {
namespace {
// Advances x in place, so repeated calls yield different words.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // The four mixed inputs differ and the mixing is one-to-one, so at most one word is zero. An
    // all-zero state would make next() return 0 forever.
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::next() {
    // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] changes below; the update needs the old value.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    // Returns without drawing, so an empty range leaves the stream where it was.
    if (max <= min) return min;
    // Widened first because max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // With span 10, limit ends in ...610 and the top six values, ...610 to ...615, are redrawn.
    do r = next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / 16777215.f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

// Draws from the enclosing cube until a point lands in the ball, so the number of draws varies.
vec3 Random::insideUnitSphere() {
    for (;;) {
        vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

vec3 Random::onUnitSphere() {
    for (;;) {
        vec3 p = insideUnitSphere();
        const float l = glm::length(p);
        // Redraws points too near the centre, where dividing by the length would be unstable or
        // divide by zero.
        if (l > 1e-4f) return p / l;
    }
}

vec2 Random::insideUnitCircle() {
    for (;;) {
        vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

namespace {
// Ken Perlin's reference permutation, repeated.
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask wraps any index, negatives included (-1 reads entry 255), so the noise repeats every
// 256 units per axis.
int perm(int i) { return kPerm[i & 255]; }
// Slope is zero at 0 and 1, which hides seams between cells; 0.5 maps to 0.5.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float grad(int h, float x, float y) {
    switch (h & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

// Blends the gradients of the four surrounding lattice corners. At whole-number inputs the offsets
// and weights are 0, so the result is exactly 0.5.
float perlinNoise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    const float xf = x - fx, yf = y - fy;
    const float u = fade(xf), v = fade(yf);
    const int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    const int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    const float x1 = glm::mix(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    const float x2 = glm::mix(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    // Gradients reach about +-1; map to [0, 1].
    return std::clamp((glm::mix(x1, x2, v) + 1.f) * 0.5f, 0.f, 1.f);
}

}  // namespace sp
