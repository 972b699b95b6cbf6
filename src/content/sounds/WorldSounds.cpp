// Explosions, hits, grenades, steps and the rocket in flight.
#include <cmath>

#include "content/sounds/Recipes_internal.h"

namespace sp::recipes {

using namespace synth;

Buffer explosion(int variant) {
    struct Spec {
        uint64_t seed;
        float size;    // stretches every decay
        float bright;  // scales the opening cutoff
    };
    const Spec specs[] = {{101, 1.0f, 1.0f}, {202, 1.35f, 0.8f}, {303, 1.15f, 1.2f}};
    const Spec s = specs[(variant - 1) % 3];
    Buffer b;
    Rng rng(s.seed);
    add(b,
        NoiseHit{.length = 0.06f,
                 .attack = 0.0003f,
                 .decay = 0.012f,
                 .filter = Filter::Low,
                 .f0 = 8000.0f,
                 .f1 = 2000.0f,
                 .gain = 1.0f},
        rng);
    add(b,
        NoiseHit{.length = 1.6f * s.size,
                 .attack = 0.004f,
                 .decay = 0.3f * s.size,
                 .filter = Filter::Low,
                 .f0 = 2500.0f * s.bright,
                 .f1 = 200.0f,
                 .q = 0.6f,
                 .gain = 2.0f},
        rng);
    add(b,
        NoiseHit{.length = 2.0f * s.size,
                 .attack = 0.02f,
                 .decay = 0.6f * s.size,
                 .filter = Filter::Low,
                 .f0 = 180.0f,
                 .f1 = 80.0f,
                 .q = 0.8f,
                 .gain = 5.0f},
        rng);
    add(b, ToneHit{.length = 1.0f * s.size,
                   .attack = 0.004f,
                   .decay = 0.25f * s.size,
                   .f0 = 75,
                   .f1 = 32,
                   .glide = 0.15f,
                   .gain = 1.0f});
    // Debris: scattered ticks thinning out as the blast dies.
    for (int i = 0; i < 14; ++i) {
        const float t = rng.range(0.05f, 0.9f) * s.size;
        const float hz = rng.range(1500.0f, 5000.0f);
        add(b,
            NoiseHit{.start = t,
                     .length = 0.03f,
                     .attack = 0.0003f,
                     .decay = 0.004f,
                     .filter = Filter::Band,
                     .f0 = hz,
                     .f1 = hz,
                     .q = 2.0f,
                     .gain = rng.range(0.6f, 1.6f) * std::exp(-t / 0.4f)},
            rng);
    }
    saturate(b, 2.0f);
    reverb(b, 0.3f, 1.2f * s.size, 0.55f, s.seed + 1);
    return b;
}

Buffer impact(int variant) {
    Buffer b;
    Rng rng(400 + static_cast<uint64_t>(variant));
    switch ((variant - 1) % 3) {
        case 0:  // concrete and dirt: a gritty snap and a spray of debris
            add(b,
                NoiseHit{.length = 0.08f,
                         .attack = 0.0003f,
                         .decay = 0.012f,
                         .filter = Filter::Band,
                         .f0 = 1800.0f,
                         .f1 = 900.0f,
                         .q = 1.0f,
                         .gain = 3.0f},
                rng);
            add(b, ToneHit{.length = 0.1f,
                           .attack = 0.0008f,
                           .decay = 0.015f,
                           .f0 = 180,
                           .f1 = 90,
                           .glide = 0.02f,
                           .gain = 0.6f});
            add(b,
                NoiseHit{.start = 0.004f,
                         .length = 0.2f,
                         .attack = 0.002f,
                         .decay = 0.04f,
                         .filter = Filter::Low,
                         .f0 = 3000.0f,
                         .f1 = 1200.0f,
                         .gain = 0.5f},
                rng);
            break;
        case 1: {  // metal: a bright tick and a short inharmonic ring
            add(b,
                NoiseHit{.length = 0.02f,
                         .attack = 0.0002f,
                         .decay = 0.002f,
                         .filter = Filter::High,
                         .f0 = 3000.0f,
                         .f1 = 3000.0f,
                         .gain = 0.8f},
                rng);
            const float hz[] = {2150.0f, 3340.0f, 5120.0f, 6900.0f};
            const float decay[] = {0.08f, 0.06f, 0.05f, 0.03f};
            const float gain[] = {0.35f, 0.25f, 0.2f, 0.1f};
            for (int i = 0; i < 4; ++i)
                add(b, ToneHit{.length = decay[i] * 6.0f,
                               .attack = 0.0003f,
                               .decay = decay[i],
                               .f0 = hz[i],
                               .f1 = hz[i],
                               .glide = 0.0f,
                               .gain = gain[i]});
            break;
        }
        default:  // soft targets: a dull thud with a little grit
            add(b,
                NoiseHit{.length = 0.12f,
                         .attack = 0.0008f,
                         .decay = 0.02f,
                         .filter = Filter::Low,
                         .f0 = 900.0f,
                         .f1 = 400.0f,
                         .gain = 3.0f},
                rng);
            add(b, ToneHit{.length = 0.15f,
                           .attack = 0.001f,
                           .decay = 0.03f,
                           .f0 = 120,
                           .f1 = 70,
                           .glide = 0.03f,
                           .gain = 0.8f});
            add(b,
                NoiseHit{.length = 0.04f,
                         .attack = 0.0003f,
                         .decay = 0.006f,
                         .filter = Filter::Band,
                         .f0 = 2500.0f,
                         .f1 = 2500.0f,
                         .q = 0.8f,
                         .gain = 1.0f},
                rng);
            break;
    }
    reverb(b, 0.12f, 0.35f, 0.5f, 410 + static_cast<uint64_t>(variant));
    return b;
}

Buffer grenadeThrow() {
    Buffer b;
    Rng rng(501);
    Buffer air;
    add(air,
        NoiseHit{.length = 0.36f,
                 .attack = 0.0005f,
                 .decay = 10.0f,
                 .filter = Filter::Band,
                 .f0 = 350.0f,
                 .f1 = 1400.0f,
                 .q = 1.5f,
                 .gain = 3.0f},
        rng);
    add(air,
        NoiseHit{.length = 0.36f,
                 .attack = 0.0005f,
                 .decay = 10.0f,
                 .filter = Filter::Band,
                 .f0 = 200.0f,
                 .f1 = 600.0f,
                 .q = 1.0f,
                 .gain = 1.5f},
        rng);
    swell(air, 0.0f, 0.34f);
    add(b, air, 1.0f, 0.0f);
    reverb(b, 0.08f, 0.3f, 0.5f, 502);
    return b;
}

Buffer grenadeBounce() {
    Buffer b;
    Rng rng(511);
    const float hz[] = {820.0f, 1370.0f, 2250.0f, 3100.0f};
    const float decay[] = {0.05f, 0.04f, 0.03f, 0.02f};
    for (int i = 0; i < 4; ++i)
        add(b, ToneHit{.length = decay[i] * 6.0f,
                       .attack = 0.0003f,
                       .decay = decay[i],
                       .f0 = hz[i],
                       .f1 = hz[i],
                       .glide = 0.0f,
                       .gain = 0.3f});
    add(b,
        NoiseHit{.length = 0.04f,
                 .attack = 0.0002f,
                 .decay = 0.006f,
                 .filter = Filter::Band,
                 .f0 = 1200.0f,
                 .f1 = 1200.0f,
                 .q = 1.5f,
                 .gain = 2.5f},
        rng);
    add(b,
        ToneHit{.length = 0.08f, .attack = 0.0008f, .decay = 0.015f, .f0 = 160, .f1 = 110, .glide = 0.02f, .gain = 0.6f});
    reverb(b, 0.1f, 0.3f, 0.5f, 512);
    return b;
}

Buffer footstep() {
    Buffer b;
    Rng rng(521);
    add(b,
        NoiseHit{.length = 0.12f,
                 .attack = 0.003f,
                 .decay = 0.025f,
                 .filter = Filter::Low,
                 .f0 = 600.0f,
                 .f1 = 250.0f,
                 .gain = 4.0f},
        rng);
    add(b, ToneHit{.length = 0.12f, .attack = 0.002f, .decay = 0.03f, .f0 = 85, .f1 = 60, .glide = 0.03f, .gain = 0.5f});
    add(b,
        NoiseHit{.start = 0.012f,
                 .length = 0.06f,
                 .attack = 0.002f,
                 .decay = 0.012f,
                 .filter = Filter::Band,
                 .f0 = 2500.0f,
                 .f1 = 2000.0f,
                 .q = 0.8f,
                 .gain = 0.8f},
        rng);
    return b;
}

// Returns the full 1.2 s; the cross-fade belongs to finishLoop with an overlap of 0.2 s. A reverb
// here would pad the buffer and change the loop length.
Buffer rocketFly() {
    // 1.2 s rendered, the last 0.2 s cross-faded over the start: a seamless 1 s loop. The flutter
    // runs a whole number of cycles per loop so the seam does not wobble.
    constexpr float kRendered = 1.2f;
    Buffer b;
    Rng rng(531);
    // A 1000 s decay effectively switches the exponential off. The cutoffs in all three layers
    // stay fixed, because a sweep would make the tone jump at the seam.
    add(b,
        NoiseHit{.length = kRendered,
                 .attack = 0.0005f,
                 .decay = 1000.0f,
                 .filter = Filter::Low,
                 .f0 = 700.0f,
                 .f1 = 700.0f,
                 .q = 0.7f,
                 .gain = 3.0f},
        rng);
    add(b,
        NoiseHit{.length = kRendered,
                 .attack = 0.0005f,
                 .decay = 1000.0f,
                 .filter = Filter::Band,
                 .f0 = 2800.0f,
                 .f1 = 2800.0f,
                 .q = 0.6f,
                 .gain = 0.6f},
        rng);
    // The rumble needs the largest gain since so little noise lies below 120 Hz.
    add(b,
        NoiseHit{.length = kRendered,
                 .attack = 0.0005f,
                 .decay = 1000.0f,
                 .filter = Filter::Low,
                 .f0 = 120.0f,
                 .f1 = 120.0f,
                 .q = 0.9f,
                 .gain = 6.0f},
        rng);
    // Applied to the sum so the layers flutter together, between 0.85 and 1.15. At 12 Hz the 1 s
    // loop holds 12 cycles; 12.5 Hz would meet itself half a cycle out.
    tremolo(b, 12.0f, 0.15f);
    return b;
}

Buffer robotShot() {
    Buffer b;
    Rng rng(541);
    add(b, ToneHit{.length = 0.5f,
                   .attack = 0.001f,
                   .decay = 0.09f,
                   .f0 = 1600,
                   .f1 = 220,
                   .glide = 0.07f,
                   .wave = Wave::Square,
                   .gain = 0.7f,
                   .vibrato = 0.04f,
                   .vibratoHz = 35.0f});
    add(b, ToneHit{.length = 0.5f,
                   .attack = 0.001f,
                   .decay = 0.08f,
                   .f0 = 800,
                   .f1 = 110,
                   .glide = 0.08f,
                   .wave = Wave::Saw,
                   .gain = 0.4f});
    add(b,
        NoiseHit{.length = 0.05f,
                 .attack = 0.0003f,
                 .decay = 0.01f,
                 .filter = Filter::Band,
                 .f0 = 3000.0f,
                 .f1 = 3000.0f,
                 .q = 1.0f,
                 .gain = 1.0f},
        rng);
    saturate(b, 1.5f);
    reverb(b, 0.15f, 0.5f, 0.5f, 542);
    return b;
}

}  // namespace sp::recipes
