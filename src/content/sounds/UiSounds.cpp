// Interface and reward sounds: short, pitched, soft-edged.
#include "content/sounds/Recipes_internal.h"

namespace sp::recipes {

using namespace synth;

Buffer uiClick() {
    Buffer b;
    Rng rng(601);
    add(b,
        ToneHit{
            .length = 0.04f, .attack = 0.0005f, .decay = 0.008f, .f0 = 1800, .f1 = 1400, .glide = 0.01f, .gain = 1.0f});
    add(b,
        NoiseHit{.length = 0.01f,
                 .attack = 0.0002f,
                 .decay = 0.0015f,
                 .filter = Filter::High,
                 .f0 = 3000.0f,
                 .f1 = 3000.0f,
                 .gain = 0.3f},
        rng);
    return b;
}

Buffer pickup() {
    Buffer b;
    add(b, ToneHit{.length = 0.08f,
                   .attack = 0.002f,
                   .decay = 0.05f,
                   .f0 = 880,
                   .f1 = 880,
                   .glide = 0.0f,
                   .wave = Wave::Triangle,
                   .gain = 0.8f});
    add(b, ToneHit{.start = 0.07f,
                   .length = 0.2f,
                   .attack = 0.002f,
                   .decay = 0.08f,
                   .f0 = 1320,
                   .f1 = 1320,
                   .glide = 0.0f,
                   .wave = Wave::Triangle,
                   .gain = 0.9f});
    add(b, ToneHit{.start = 0.07f,
                   .length = 0.15f,
                   .attack = 0.002f,
                   .decay = 0.05f,
                   .f0 = 2640,
                   .f1 = 2640,
                   .glide = 0.0f,
                   .gain = 0.15f});
    reverb(b, 0.12f, 0.4f, 0.4f, 611);
    return b;
}

Buffer fullHealth() {
    Buffer b;
    // A rising major arpeggio.
    const float notes[] = {1047.0f, 1319.0f, 1568.0f, 2093.0f};
    // Notes start 0.08 s apart but ring for 0.4 s, so they pile into a chord. The triangle layer
    // decays faster than the sine, leaving each note purer as it fades.
    for (int i = 0; i < 4; ++i) {
        const float t = 0.08f * static_cast<float>(i);
        add(b, ToneHit{.start = t,
                       .length = 0.4f,
                       .attack = 0.004f,
                       .decay = 0.15f,
                       .f0 = notes[i],
                       .f1 = notes[i],
                       .glide = 0.0f,
                       .gain = 0.4f});
        add(b, ToneHit{.start = t,
                       .length = 0.3f,
                       .attack = 0.004f,
                       .decay = 0.1f,
                       .f0 = notes[i],
                       .f1 = notes[i],
                       .glide = 0.0f,
                       .wave = Wave::Triangle,
                       .gain = 0.2f});
    }
    // Goes last so that the tail covers the whole chord: 0.64 s of notes become 1.34 s.
    reverb(b, 0.2f, 0.7f, 0.4f, 621);
    return b;
}

Buffer coin() {
    Buffer b;
    add(b, ToneHit{.length = 0.09f,
                   .attack = 0.001f,
                   .decay = 0.2f,
                   .f0 = 988,
                   .f1 = 988,
                   .glide = 0.0f,
                   .wave = Wave::Square,
                   .gain = 0.5f});
    add(b, ToneHit{.start = 0.08f,
                   .length = 0.4f,
                   .attack = 0.001f,
                   .decay = 0.15f,
                   .f0 = 1319,
                   .f1 = 1319,
                   .glide = 0.0f,
                   .wave = Wave::Square,
                   .gain = 0.6f});
    add(b, ToneHit{.start = 0.08f,
                   .length = 0.3f,
                   .attack = 0.001f,
                   .decay = 0.08f,
                   .f0 = 2637,
                   .f1 = 2637,
                   .glide = 0.0f,
                   .gain = 0.15f});
    reverb(b, 0.1f, 0.4f, 0.4f, 631);
    return b;
}

Buffer headshot() {
    Buffer b;
    Rng rng(641);
    add(b,
        NoiseHit{.length = 0.08f,
                 .attack = 0.0003f,
                 .decay = 0.015f,
                 .filter = Filter::Band,
                 .f0 = 2200.0f,
                 .f1 = 1500.0f,
                 .q = 1.2f,
                 .gain = 3.0f},
        rng);
    // The reward ding on top of the crunch.
    const float hz[] = {1568.0f, 3136.0f, 4704.0f, 3920.0f};
    const float decay[] = {0.18f, 0.1f, 0.06f, 0.05f};
    const float gain[] = {1.0f, 0.4f, 0.2f, 0.2f};
    for (int i = 0; i < 4; ++i)
        add(b, ToneHit{.start = 0.005f,
                       .length = decay[i] * 6.0f,
                       .attack = 0.001f,
                       .decay = decay[i],
                       .f0 = hz[i],
                       .f1 = hz[i],
                       .glide = 0.0f,
                       .gain = gain[i]});
    reverb(b, 0.15f, 0.5f, 0.45f, 642);
    return b;
}

}  // namespace sp::recipes
