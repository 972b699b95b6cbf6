// Gunfire and gun handling. A shot is a high-passed crack, a band-passed blast body, a pitched
// thump for weight and a low gas tail, driven into soft clipping and given a little room.
#include "content/sounds/Recipes_internal.h"

namespace sp::recipes {
namespace {

using namespace synth;

// The numbers that set one gun apart from another; the layering itself is fixed in gunShot. Names
// ending in Hz are frequencies, decays are in seconds and gains are relative levels. Designated
// initialisers must follow this field order, and a field left out becomes zero.
struct GunSpec {
    uint64_t seed;
    float crackHz, crackDecay;
    float bodyHz, bodyDecay, bodyGain;
    float thumpHz0, thumpHz1, thumpDecay, thumpGain;
    float tailDecay, tailGain;
    float drive;
    float room, roomSeconds;
};

Buffer gunShot(const GunSpec& g) {
    Buffer b;
    Rng rng(g.seed);
    add(b,
        NoiseHit{.length = g.crackDecay * 8.0f,
                 .attack = 0.0002f,
                 .decay = g.crackDecay,
                 .filter = Filter::High,
                 .f0 = g.crackHz,
                 .f1 = g.crackHz * 0.7f,
                 .q = 0.7f,
                 .gain = 1.0f},
        rng);
    add(b,
        NoiseHit{.length = g.bodyDecay * 7.0f,
                 .attack = 0.0008f,
                 .decay = g.bodyDecay,
                 .filter = Filter::Band,
                 .f0 = g.bodyHz,
                 .f1 = g.bodyHz * 0.5f,
                 .q = 0.9f,
                 .gain = g.bodyGain},
        rng);
    add(b, ToneHit{.length = g.thumpDecay * 7.0f,
                   .attack = 0.0015f,
                   .decay = g.thumpDecay,
                   .f0 = g.thumpHz0,
                   .f1 = g.thumpHz1,
                   .glide = 0.03f,
                   .gain = g.thumpGain});
    add(b,
        NoiseHit{.start = 0.003f,
                 .length = g.tailDecay * 6.0f,
                 .attack = 0.004f,
                 .decay = g.tailDecay,
                 .filter = Filter::Low,
                 .f0 = 2000.0f,
                 .f1 = 300.0f,
                 .q = 0.5f,
                 .gain = g.tailGain},
        rng);
    saturate(b, g.drive);
    reverb(b, g.room, g.roomSeconds, 0.45f, g.seed + 1);
    return b;
}

}  // namespace

void addClick(Buffer& b, Rng& rng, float start, float hz, float gain) {
    add(b,
        NoiseHit{.start = start,
                 .length = 0.03f,
                 .attack = 0.0002f,
                 .decay = 0.003f,
                 .filter = Filter::Band,
                 .f0 = hz * 1.3f,
                 .f1 = hz,
                 .q = 3.0f,
                 .gain = gain * 4.0f},
        rng);
    // Inharmonic ratios read as small steel parts rather than a pitched note.
    const float ratios[] = {1.0f, 1.63f, 2.41f};
    for (float r : ratios)
        add(b, ToneHit{.start = start,
                       .length = 0.05f,
                       .attack = 0.0003f,
                       .decay = 0.012f / r,
                       .f0 = hz * r,
                       .f1 = hz * r,
                       .glide = 0.0f,
                       .gain = gain * 0.25f});
}

Buffer shotPistol() {
    Buffer b = gunShot({.seed = 11,
                        .crackHz = 2500,
                        .crackDecay = 0.006f,
                        .bodyHz = 1100,
                        .bodyDecay = 0.035f,
                        .bodyGain = 3.0f,
                        .thumpHz0 = 160,
                        .thumpHz1 = 70,
                        .thumpDecay = 0.05f,
                        .thumpGain = 0.8f,
                        .tailDecay = 0.12f,
                        .tailGain = 0.7f,
                        .drive = 2.0f,
                        .room = 0.18f,
                        .roomSeconds = 0.6f});
    Rng rng(12);
    // Added after gunShot has returned, so the click is neither clipped nor given the shot's
    // reverb.
    addClick(b, rng, 0.045f, 3200.0f, 0.12f);  // the slide cycling
    return b;
}

Buffer shotSmg() {
    return gunShot({.seed = 21,
                    .crackHz = 3000,
                    .crackDecay = 0.004f,
                    .bodyHz = 1500,
                    .bodyDecay = 0.022f,
                    .bodyGain = 3.0f,
                    .thumpHz0 = 200,
                    .thumpHz1 = 90,
                    .thumpDecay = 0.03f,
                    .thumpGain = 0.6f,
                    .tailDecay = 0.07f,
                    .tailGain = 0.5f,
                    .drive = 2.5f,
                    .room = 0.12f,
                    .roomSeconds = 0.4f});
}

Buffer shotShotgun() {
    Buffer b = gunShot({.seed = 31,
                        .crackHz = 1800,
                        .crackDecay = 0.01f,
                        .bodyHz = 700,
                        .bodyDecay = 0.08f,
                        .bodyGain = 3.5f,
                        .thumpHz0 = 110,
                        .thumpHz1 = 45,
                        .thumpDecay = 0.12f,
                        .thumpGain = 1.0f,
                        .tailDecay = 0.3f,
                        .tailGain = 1.0f,
                        .drive = 3.0f,
                        .room = 0.25f,
                        .roomSeconds = 1.0f});
    // Pellets leaving a few milliseconds apart thicken the crack.
    Rng rng(32);
    for (float t : {0.002f, 0.0045f, 0.007f})
        add(b,
            NoiseHit{.start = t,
                     .length = 0.04f,
                     .attack = 0.0002f,
                     .decay = 0.005f,
                     .filter = Filter::High,
                     .f0 = 2200.0f,
                     .f1 = 1500.0f,
                     .gain = 0.5f},
            rng);
    addClick(b, rng, 0.32f, 1500.0f, 0.15f);  // pump
    return b;
}

Buffer shotRifle() {
    return gunShot({.seed = 41,
                    .crackHz = 3500,
                    .crackDecay = 0.005f,
                    .bodyHz = 1300,
                    .bodyDecay = 0.05f,
                    .bodyGain = 3.0f,
                    .thumpHz0 = 140,
                    .thumpHz1 = 55,
                    .thumpDecay = 0.08f,
                    .thumpGain = 0.9f,
                    .tailDecay = 0.2f,
                    .tailGain = 0.8f,
                    .drive = 2.5f,
                    .room = 0.22f,
                    .roomSeconds = 0.9f});
}

// Body, thump and tail decays lie between those of the SMG and the rifle, so repeated shots
// overlap less than the rifle's would.
Buffer shotAssault() {
    return gunShot({.seed = 51,
                    .crackHz = 2800,
                    .crackDecay = 0.005f,
                    .bodyHz = 1200,
                    .bodyDecay = 0.03f,
                    .bodyGain = 3.0f,
                    .thumpHz0 = 150,
                    .thumpHz1 = 70,
                    .thumpDecay = 0.045f,
                    .thumpGain = 0.75f,
                    .tailDecay = 0.1f,
                    .tailGain = 0.7f,
                    .drive = 2.8f,
                    .room = 0.15f,
                    .roomSeconds = 0.5f});
}

Buffer shotSniper() {
    return gunShot({.seed = 61,
                    .crackHz = 4000,
                    .crackDecay = 0.008f,
                    .bodyHz = 900,
                    .bodyDecay = 0.07f,
                    .bodyGain = 3.5f,
                    .thumpHz0 = 100,
                    .thumpHz1 = 40,
                    .thumpDecay = 0.15f,
                    .thumpGain = 1.0f,
                    .tailDecay = 0.5f,
                    .tailGain = 1.0f,
                    .drive = 3.0f,
                    .room = 0.35f,
                    .roomSeconds = 1.6f});
}

Buffer shotRocket() {
    Buffer b;
    Rng rng(71);
    add(b, ToneHit{.length = 0.8f, .attack = 0.003f, .decay = 0.12f, .f0 = 90, .f1 = 40, .glide = 0.08f, .gain = 1.0f});
    add(b,
        NoiseHit{.length = 0.08f,
                 .attack = 0.0003f,
                 .decay = 0.01f,
                 .filter = Filter::High,
                 .f0 = 1500.0f,
                 .f1 = 1500.0f,
                 .gain = 0.6f},
        rng);
    // The motor lighting: a whoosh whose band climbs as the rocket leaves.
    add(b,
        NoiseHit{.length = 0.7f,
                 .attack = 0.02f,
                 .decay = 0.35f,
                 .filter = Filter::Band,
                 .f0 = 300.0f,
                 .f1 = 2500.0f,
                 .q = 1.2f,
                 .gain = 3.0f},
        rng);
    add(b,
        NoiseHit{.start = 0.01f,
                 .length = 0.6f,
                 .attack = 0.03f,
                 .decay = 0.25f,
                 .filter = Filter::High,
                 .f0 = 4000.0f,
                 .f1 = 4000.0f,
                 .gain = 0.3f},
        rng);
    saturate(b, 1.5f);
    reverb(b, 0.2f, 0.9f, 0.5f, 72);
    return b;
}

Buffer reload() {
    Buffer b;
    Rng rng(81);
    addClick(b, rng, 0.03f, 2200.0f, 0.6f);  // magazine release
    add(b,
        NoiseHit{.start = 0.08f,
                 .length = 0.14f,
                 .attack = 0.03f,
                 .decay = 0.05f,
                 .filter = Filter::Band,
                 .f0 = 1800.0f,
                 .f1 = 1400.0f,
                 .q = 2.0f,
                 .gain = 1.2f},
        rng);  // magazine sliding out
    add(b, ToneHit{.start = 0.38f,
                   .length = 0.1f,
                   .attack = 0.001f,
                   .decay = 0.02f,
                   .f0 = 220,
                   .f1 = 160,
                   .glide = 0.02f,
                   .gain = 0.5f});
    addClick(b, rng, 0.38f, 2600.0f, 0.9f);  // magazine seated
    addClick(b, rng, 0.58f, 1800.0f, 0.7f);  // slide back
    add(b,
        NoiseHit{.start = 0.585f,
                 .length = 0.08f,
                 .attack = 0.01f,
                 .decay = 0.02f,
                 .filter = Filter::Band,
                 .f0 = 2500.0f,
                 .f1 = 2000.0f,
                 .q = 1.5f,
                 .gain = 0.8f},
        rng);
    addClick(b, rng, 0.66f, 3000.0f, 1.0f);  // slide home
    add(b, ToneHit{.start = 0.66f,
                   .length = 0.08f,
                   .attack = 0.001f,
                   .decay = 0.015f,
                   .f0 = 180,
                   .f1 = 140,
                   .glide = 0.02f,
                   .gain = 0.4f});
    reverb(b, 0.1f, 0.3f, 0.5f, 82);
    return b;
}

Buffer emptyClick() {
    Buffer b;
    Rng rng(91);
    addClick(b, rng, 0.0f, 2800.0f, 1.0f);
    add(b,
        ToneHit{.length = 0.04f, .attack = 0.0005f, .decay = 0.006f, .f0 = 400, .f1 = 300, .glide = 0.01f, .gain = 0.3f});
    reverb(b, 0.05f, 0.2f, 0.5f, 92);
    return b;
}

}  // namespace sp::recipes
