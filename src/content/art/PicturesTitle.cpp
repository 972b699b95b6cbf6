// The splash artwork: heavy slanted letters over a desert sunset with a compound, a patrol and
// the boss walker in silhouette.
#include "content/art/Palette.h"
#include "content/art/Pictures.h"
#include "content/art/Raster_internal.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <system_error>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kHorizon = 520.f;

glm::vec4 skyAt(float y) {
    // Navy to purple to orange to a hot horizon.
    struct Stop {
        float y;
        glm::vec4 c;
    };
    static const Stop stops[] = {
        {0.f, rgb(0x141B33)}, {200.f, rgb(0x3A2550)}, {370.f, rgb(0xB9464B)}, {kHorizon, rgb(0xFFB347)}};
    for (size_t i = 1; i < std::size(stops); ++i)
        if (y <= stops[i].y)
            return glm::mix(stops[i - 1].c, stops[i].c, (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y));
    return stops[std::size(stops) - 1].c;
}

Rgba8 opaque(const glm::vec4& c) {
    const glm::vec3 v = glm::clamp(glm::vec3(c), 0.f, 1.f) * 255.f + 0.5f;
    return {static_cast<uint8_t>(v.x), static_cast<uint8_t>(v.y), static_cast<uint8_t>(v.z), 255};
}

void sky(Image& img) {
    for (int y = 0; y < kH; ++y) {
        const Rgba8 c = opaque(skyAt(y + 0.5f));
        for (int x = 0; x < kW; ++x) img.set(x, y, c);
    }
    // A few stars high up.
    for (int i = 0; i < 40; ++i) {
        const float x = std::fmod(i * 389.7f, static_cast<float>(kW));
        const float y = std::fmod(i * 127.3f, 170.f) + 6.f;
        img.fillCircle({x, y}, 1.f + (i % 3) * 0.5f, pal::alpha(kWhite, 0.35f + (i % 4) * 0.1f));
    }
}

void sun(Image& img) {
    const glm::vec2 c(640.f, 440.f);
    img.fillRadialGradient(c, 330.f, pal::alpha(rgb(0xFFD27A), 0.45f), pal::alpha(rgb(0xFF8A3D), 0.f));
    // Drawn in a layer just big enough for the disc, so the cut bands cost little.
    const float r = 175.f;
    const glm::ivec2 at(static_cast<int>(c.x - r) - 2, static_cast<int>(c.y - r) - 2);
    const int size = static_cast<int>(2.f * r) + 4;
    const glm::vec2 lc = c - glm::vec2(at);
    Image disc(size, size);
    disc.fillCircle(lc, r, kWhite);
    Image colour(size, size);
    colour.fillGradient({0.f, 0.f, static_cast<float>(size), static_cast<float>(size)}, rgb(0xFFE680), rgb(0xFF6A2A));
    clipTo(colour, disc);
    // Bands cut out of the lower half, widening towards the horizon.
    Image bands(size, size);
    float y = 432.f - at.y;
    for (int i = 0; i < 6; ++i) {
        const float h = 3.f + i * 2.6f;
        bands.fillRect({0.f, y, static_cast<float>(size), h}, kWhite);
        y += h + 16.f - i * 1.5f;
    }
    cutOut(colour, bands);
    composite(img, colour, at);
}

// Height of a rolling ridge line at x, in pixels from the top.
float ridgeY(float x, float baseY, float amp, float seed) {
    return baseY - amp * (0.55f + 0.3f * std::sin(x * 0.006f + seed) + 0.15f * std::sin(x * 0.021f + seed * 3.f));
}

// Fills everything under a ridge line column by column: a polygon of this many edges would cost
// the general polygon filler a distance to every edge at every pixel.
void fillRidge(Image& img, float baseY, float amp, float seed, const glm::vec4& colour) {
    for (int x = 0; x < kW; ++x) {
        const float top = ridgeY(x + 0.5f, baseY, amp, seed);
        const int edge = std::max(0, static_cast<int>(std::floor(top)));
        img.blend(x, edge, colour, std::clamp(edge + 1.f - top, 0.f, 1.f));
        const Rgba8 solid = opaque(colour);
        for (int y = edge + 1; y < kH; ++y) img.set(x, y, solid);
    }
}

void palm(Image& img, glm::vec2 foot, float h, const glm::vec4& ink) {
    std::vector<glm::vec2> trunk;
    for (int i = 0; i <= 8; ++i) {
        const float t = i / 8.f;
        trunk.push_back(foot + glm::vec2(std::sin(t * 1.6f) * h * 0.18f, -t * h));
    }
    for (size_t i = 0; i + 1 < trunk.size(); ++i) img.line(trunk[i], trunk[i + 1], 10.f - i * 0.7f, ink);
    const glm::vec2 top = trunk.back();
    for (float deg : {-150.f, -115.f, -80.f, -40.f, -10.f, 25.f, 160.f}) {
        const float a = deg * 3.14159265f / 180.f;
        const glm::vec2 dir(std::cos(a), std::sin(a));
        const glm::vec2 mid = top + dir * h * 0.28f + glm::vec2(0.f, -h * 0.04f);
        const glm::vec2 tip = top + dir * h * 0.5f + glm::vec2(0.f, h * 0.16f);
        const glm::vec2 side(-dir.y, dir.x);
        img.fillPolygon({top, mid + side * 12.f, tip, mid - side * 3.f}, ink);
    }
}

void soldier(Image& img, glm::vec2 foot, float s, const glm::vec4& ink, bool kneel) {
    auto P = [&](float x, float y) { return foot + glm::vec2(x, y) * s; };
    img.fillCircle(P(0.f, kneel ? -1.36f : -1.72f), 0.13f * s, ink);  // helmet
    img.fillRect({P(-0.2f, kneel ? -1.4f : -1.76f).x, P(0, kneel ? -1.4f : -1.76f).y, 0.36f * s, 0.06f * s}, ink);
    if (kneel) {
        img.fillPolygon({P(-0.18f, -1.25f), P(0.2f, -1.25f), P(0.24f, -0.62f), P(-0.2f, -0.6f)}, ink);
        img.fillPolygon({P(-0.2f, -0.66f), P(0.36f, -0.62f), P(0.4f, 0.f), P(0.24f, 0.f), P(0.2f, -0.42f),
                         P(-0.2f, -0.4f)},
                        ink);
        img.fillPolygon({P(-0.2f, -0.66f), P(-0.02f, -0.6f), P(-0.5f, 0.f), P(-0.66f, -0.02f)}, ink);
        img.line(P(-0.1f, -1.08f), P(0.95f, -1.14f), 0.07f * s, ink);  // rifle
        img.line(P(0.12f, -1.1f), P(0.5f, -1.1f), 0.14f * s, ink);
    } else {
        img.fillPolygon({P(-0.2f, -1.6f), P(0.2f, -1.6f), P(0.22f, -0.9f), P(-0.2f, -0.9f)}, ink);
        img.fillPolygon({P(-0.2f, -0.95f), P(0.02f, -0.95f), P(-0.12f, 0.f), P(-0.34f, 0.f)}, ink);
        img.fillPolygon({P(-0.02f, -0.95f), P(0.22f, -0.95f), P(0.36f, 0.f), P(0.14f, 0.f)}, ink);
        img.line(P(-0.3f, -1.0f), P(0.55f, -1.62f), 0.07f * s, ink);  // rifle at port arms
        img.line(P(-0.1f, -1.16f), P(0.25f, -1.42f), 0.14f * s, ink);
    }
}

void walker(Image& img, glm::vec2 foot, float s, const glm::vec4& ink) {
    auto P = [&](float x, float y) { return foot + glm::vec2(x, y) * s; };
    // Legs bent backwards like a bird's, a hull, a turret with two guns.
    for (float side : {-1.f, 1.f}) {
        const float o = side * 0.55f;
        img.fillPolygon({P(o - 0.2f, -2.7f), P(o + 0.2f, -2.7f), P(o + 0.55f, -1.5f), P(o + 0.3f, -1.4f)}, ink);
        img.fillPolygon({P(o + 0.3f, -1.6f), P(o + 0.55f, -1.5f), P(o + 0.2f, -0.1f), P(o - 0.05f, -0.1f)}, ink);
        img.fillPolygon({P(o - 0.45f, 0.f), P(o + 0.55f, 0.f), P(o + 0.4f, -0.22f), P(o - 0.3f, -0.22f)}, ink);
    }
    img.fillPolygon({P(-1.0f, -3.3f), P(1.0f, -3.3f), P(1.2f, -2.9f), P(0.9f, -2.5f), P(-0.9f, -2.5f), P(-1.2f, -2.9f)},
                    ink);
    img.fillPolygon({P(-0.8f, -4.3f), P(0.7f, -4.3f), P(1.1f, -3.8f), P(0.8f, -3.3f), P(-0.8f, -3.3f)}, ink);
    for (float y : {-4.0f, -3.65f}) img.fillRect({P(0.6f, y).x, P(0, y).y, 1.5f * s, 0.14f * s}, ink);
    img.fillRect({P(-0.45f, -4.55f).x, P(0, -4.55f).y, 0.06f * s, 0.3f * s}, ink);  // antenna
}

void tower(Image& img, glm::vec2 foot, float s, const glm::vec4& ink) {
    auto P = [&](float x, float y) { return foot + glm::vec2(x, y) * s; };
    img.line(P(-0.9f, 0.f), P(-0.6f, -3.f), 0.12f * s, ink);
    img.line(P(0.9f, 0.f), P(0.6f, -3.f), 0.12f * s, ink);
    img.line(P(-0.8f, -0.9f), P(0.7f, -2.f), 0.08f * s, ink);
    img.line(P(0.8f, -0.9f), P(-0.7f, -2.f), 0.08f * s, ink);
    img.fillRect({P(-0.85f, -3.9f).x, P(0, -3.9f).y, 1.7f * s, 0.95f * s}, ink);
    img.fillPolygon({P(-1.1f, -3.9f), P(1.1f, -3.9f), P(0.f, -4.5f)}, ink);
}

void scene(Image& img) {
    const glm::vec4 far = rgb(0x9A4458), mid = rgb(0x5A2A44), near = rgb(0x1E1424);
    fillRidge(img, kHorizon + 6.f, 70.f, 1.3f, far);
    fillRidge(img, kHorizon + 60.f, 60.f, 4.1f, mid);
    tower(img, {1120.f, 560.f}, 34.f, mid);
    Image& front = img;
    fillRidge(front, kH - 70.f, 40.f, 2.2f, near);
    // Compound wall with a gate on the left.
    front.fillRect({0.f, 560.f, 300.f, 60.f}, near);
    for (float x = 6.f; x < 300.f; x += 28.f) front.fillRect({x, 548.f, 16.f, 14.f}, near);
    tower(front, {90.f, 620.f}, 42.f, near);
    palm(front, {330.f, 640.f}, 180.f, near);
    palm(front, {1200.f, 650.f}, 150.f, near);
    soldier(front, {470.f, 652.f}, 70.f, near, false);
    soldier(front, {560.f, 656.f}, 70.f, near, true);
    walker(front, {960.f, 660.f}, 46.f, near);
}

// The name and its underline in a band across the upper third, placed at kLettersTop.
constexpr int kLettersTop = 40;

Image letters() {
    Font& font = headlineFont();
    const char* name = "STRIKEPOINT";
    const float px = fitText(font, 210.f, name, 1060.f, 170.f);
    // Everything happens in a band across the upper third; the sun and scene stay untouched.
    constexpr int kTop = kLettersTop, kBand = 300;
    Image mask(kW, kBand);
    const Rect ink = textAt(mask, font, px, name, {640.f, 190.f - kTop}, kWhite);
    mask = grow(mask, 3.f, kWhite);  // heavier than the face's own bold
    mask = sheared(mask, 0.16f, ink.center().y);
    Image face(kW, kBand);
    const float split = ink.y - 6.f + ink.h * 0.55f;
    face.fillGradient({0.f, ink.y - 6.f, kW, split - ink.y + 6.f}, rgb(0xFFF2B0), pal::kGold);
    face.fillGradient({0.f, split, kW, ink.bottom() + 6.f - split}, pal::kOrange, rgb(0xB8461A));
    // A bright line where the two gradients meet: a bevel in one stroke.
    face.fillRect({0.f, split - 2.f, kW, 3.f}, rgb(0xFFF6D0));
    clipTo(face, mask);
    Image band = shadow(face, {10.f, 12.f}, 8.f, pal::alpha(kBlack, 0.45f));
    composite(band, grow(face, 7.f, pal::kInk));
    composite(band, face);
    // Underline: an amber bar broken by a crosshair.
    const float y = ink.bottom() + 40.f;
    Image bar(kW, kBand);
    bar.fillRect({300.f, y - 4.f, 290.f, 8.f}, pal::kAmber);
    bar.fillRect({690.f, y - 4.f, 290.f, 8.f}, pal::kAmber);
    bar.strokeCircle({640.f, y}, 22.f, 6.f, pal::kAmber);
    bar.fillCircle({640.f, y}, 5.f, pal::kOrange);
    outline(bar, 4.f, pal::kInk);
    composite(band, bar);
    return band;
}

void vignette(Image& img) {
    // The picture is opaque by now, so darkening is a plain multiply.
    const glm::vec2 c(kW * 0.5f, kH * 0.5f);
    std::vector<uint8_t>& px = img.pixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::vec2 d = (glm::vec2(x + 0.5f, y + 0.5f) - c) / c;
            const float k = std::clamp(glm::dot(d, d) - 0.55f, 0.f, 1.f);
            if (k <= 0.f) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            const float keep = 1.f - 0.45f * k;
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * keep + 0.5f);
        }
}

}  // namespace

Picture titlePicture() {
    // The letters are the larger half of the work and touch nothing of the rest until the end:
    // a first start draws them on a second core.
    std::future<Image> name;
#ifndef __EMSCRIPTEN__
    try {
        name = std::async(std::launch::async, letters);
    } catch (const std::system_error&) {
    }
#endif
    Image img(kW, kH, kBlack);
    sky(img);
    sun(img);
    scene(img);
    vignette(img);
    composite(img, name.valid() ? name.get() : letters(), {0, kLettersTop});
    return share(std::move(img));
}

}  // namespace sp
