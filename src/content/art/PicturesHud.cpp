// HUD glyphs, the virtual stick, the crosshair, the scope overlay, the damage marker and the ring.
#include "content/art/Palette.h"
#include "content/art/Pictures.h"
#include "content/art/Raster_internal.h"

#include <algorithm>
#include <cmath>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

// Draws the touch controls and combat overlays from hard-coded pixel coordinates and hands each
// finished image to share, which yields the Picture. Every glyph starts on its own 128 by 128
// layer in glyphPicture; all but NoInternet then pass through finishGlyph, which adds the common
// outline and shadow. The other pictures build their own edges. Later calls paint over earlier
// ones, so statement order is the stacking order, and clipped or cut shapes need a separate layer
// first.
constexpr float kPi = 3.14159265f;

// Unit vector for a clock angle with y pointing down: 0 gives (0, -1), straight up, and 90 gives
// (1, 0), right. Scale it by a radius and add a centre to get a point.
glm::vec2 clock(float deg) { return {std::sin(deg * kPi / 180.f), -std::cos(deg * kPi / 180.f)}; }
// Direction of travel along a clockwise arc at this clock angle.
glm::vec2 clockwise(float deg) { return {std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)}; }

const glm::vec4 kGlyph = pal::kPaper;
const glm::vec4 kGlyphShade = rgb(0xB9C0C7);

// Glyph layers get the same thick outline and a faint drop shadow so they read on any background.
Picture finishGlyph(Image&& layer) {
    // Must come before the shadow, which is made from the outlined layer and so includes the ink
    // edge. The layer then goes on top of its own shadow.
    outline(layer, 5.f, pal::kInk);
    Image img = shadow(layer, {0.f, 3.f}, 0.f, pal::alpha(kBlack, 0.35f));
    composite(img, layer);
    return share(std::move(img));
}

void drawReload(Image& g) {
    const glm::vec2 c(64.f, 64.f);
    for (float start : {30.f, 210.f}) {
        g.arc(c, 36.f, 12.f, start, 120.f, kGlyph);
        const float end = start + 120.f;
        // The head sits 22 degrees past the arc's end but is aimed with the tangent at only 10
        // degrees past, so it leans into the curve. For start 30 the arc ends at 150, the head is
        // placed at 172 and points along clockwise(160).
        arrowHead(g, c + clock(end + 22.f) * 36.f, clockwise(end + 10.f), 26.f, 34.f, kGlyph);
    }
}

void drawGrenade(Image& g) {
    std::vector<glm::vec2> body;
    for (int i = 0; i < 24; ++i) {
        const float a = i * 2.f * kPi / 24.f;
        body.push_back({60.f + 30.f * std::sin(a), 78.f - 34.f * std::cos(a)});
    }
    g.fillPolygon(body, kGlyph);
    // The grooves deliberately overshoot the body, which spans x 30 to 90 and y 44 to 112.
    // Clipping them to a copy of the body on another layer trims them to its curve before they are
    // merged.
    Image grooves = layerLike(g);
    for (float y : {62.f, 78.f, 94.f}) grooves.line({20.f, y}, {100.f, y}, 3.f, kGlyphShade);
    for (float x : {46.f, 60.f, 74.f}) grooves.line({x, 40.f}, {x, 116.f}, 3.f, kGlyphShade);
    Image mask = layerLike(g);
    mask.fillPolygon(body, kWhite);
    clipTo(grooves, mask);
    composite(g, grooves);
    // Overlaps the body's top by 4 pixels, y 44 to 48, so neck and body fuse, and it hides the
    // upper end of the middle groove.
    g.fillRoundedRect({48.f, 34.f, 24.f, 14.f}, 3.f, kGlyph);
    // Spoon down the right side and the pull ring on the left.
    polyline(g, {{66.f, 36.f}, {90.f, 40.f}, {94.f, 56.f}, {92.f, 74.f}}, 7.f, kGlyph);
    g.strokeCircle({38.f, 32.f}, 10.f, 5.f, kGlyph);
    g.line({46.f, 38.f}, {52.f, 40.f}, 4.f, kGlyph);
}

void drawShop(Image& g) {
    const std::vector<glm::vec2> basket = {{34.f, 40.f}, {110.f, 40.f}, {100.f, 78.f}, {42.f, 78.f}};
    g.fillPolygon(basket, kGlyph);
    Image slots = layerLike(g);
    for (float x : {54.f, 72.f, 90.f}) slots.line({x, 46.f}, {x - 2.f, 72.f}, 4.f, kWhite);
    recolour(slots, kGlyphShade);
    composite(g, slots);
    polyline(g, {{14.f, 24.f}, {28.f, 24.f}, {42.f, 88.f}, {104.f, 88.f}}, 8.f, kGlyph);
    g.fillCircle({50.f, 104.f}, 9.f, kGlyph);
    g.fillCircle({96.f, 104.f}, 9.f, kGlyph);
}

void drawWeapon(Image& g) {
    // A rifle over two swap arrows.
    g.fillPolygon({{10, 40},
                   {40, 42},
                   {40, 36},
                   {96, 36},
                   {96, 40},
                   {118, 40},
                   {118, 48},
                   {96, 48},
                   {96, 54},
                   {70, 54},
                   {76, 76},
                   {62, 80},
                   {56, 56},
                   {50, 56},
                   {46, 66},
                   {34, 66},
                   {38, 54},
                   {10, 62}},
                  kGlyph);
    g.fillRect({42.f, 30.f, 22.f, 6.f}, kGlyph);
    polyline(g, {{28.f, 96.f}, {92.f, 96.f}}, 8.f, kGlyph);
    arrowHead(g, {108.f, 96.f}, {1.f, 0.f}, 18.f, 26.f, kGlyph);
    polyline(g, {{100.f, 112.f}, {36.f, 112.f}}, 6.f, kGlyphShade);
    arrowHead(g, {20.f, 112.f}, {-1.f, 0.f}, 16.f, 22.f, kGlyphShade);
}

void drawRate(Image& g) {
    // Speech bubble holding a gold star.
    g.fillRoundedRect({12.f, 16.f, 104.f, 76.f}, 18.f, kGlyph);
    // The tail starts at y 86, 6 pixels inside the bubble's bottom edge at 92, so both become one
    // shape before the outline is added.
    g.fillPolygon({{34.f, 86.f}, {58.f, 86.f}, {30.f, 114.f}}, kGlyph);
    const auto star = starPoints({64.f, 56.f}, 30.f, 12.5f);
    g.fillPolygon(star, pal::kGold);
    polyline(g, star, 2.5f, pal::shade(pal::kGoldDark, 0.9f), true);
}

void drawNoInternet(Image& g) {
    const glm::vec2 base(64.f, 100.f);
    // A sweep of 88 from 316 ends at 44, which centres each arc on straight up.
    for (float r : {22.f, 46.f, 70.f}) g.arc(base, r, 11.f, 316.f, 88.f, kGlyph, true);
    g.fillCircle(base, 9.f, kGlyph);
    Image gap = layerLike(g);
    // Uses the same end points as the red slash glyphPicture adds later, but is 22 wide against
    // 11, leaving 5.5 pixels of cut on either side of it.
    gap.line({22.f, 18.f}, {106.f, 102.f}, 22.f, kWhite);
    cutOut(g, gap);
}

}  // namespace

Picture glyphPicture(Glyph glyph) {
    Image g(128, 128);
    switch (glyph) {
        case Glyph::Pause:
            g.fillRoundedRect({34.f, 26.f, 22.f, 76.f}, 6.f, kGlyph);
            g.fillRoundedRect({72.f, 26.f, 22.f, 76.f}, 6.f, kGlyph);
            break;
        case Glyph::Fire: {
            // A cartridge: the bullet's ogive over a case with a rim.
            std::vector<glm::vec2> head = {{44.f, 58.f}};
            for (int i = 0; i <= 10; ++i) {
                const float t = i / 10.f;
                const float a = t * kPi * 0.5f;
                head.push_back({64.f - 20.f * std::cos(a), 58.f - 40.f * std::sin(a)});
            }
            // Starts at 9 because the first loop already placed the tip at (64, 18); this one
            // walks back down the right side to (84, 58).
            for (int i = 9; i >= 0; --i) {
                const float a = i / 10.f * kPi * 0.5f;
                head.push_back({64.f + 20.f * std::cos(a), 58.f - 40.f * std::sin(a)});
            }
            g.fillPolygon(head, kGlyph);
            // The 4-pixel gaps above and below the case, y 58 to 62 and 100 to 104, are narrower
            // than the 5-pixel outline, so they turn into dark seams.
            g.fillRect({44.f, 62.f, 40.f, 38.f}, kGlyph);
            g.fillRect({40.f, 104.f, 48.f, 10.f}, kGlyph);
            g.fillRect({48.f, 62.f, 8.f, 38.f}, pal::alpha(kWhite, 0.9f));
            g.fillRect({74.f, 62.f, 6.f, 38.f}, kGlyphShade);
            break;
        }
        case Glyph::Aim: {
            const glm::vec2 c(64.f, 64.f);
            g.strokeCircle(c, 38.f, 8.f, kGlyph);
            for (float deg : {0.f, 90.f, 180.f, 270.f}) g.line(c + clock(deg) * 16.f, c + clock(deg) * 56.f, 8.f, kGlyph);
            g.fillCircle(c, 6.f, kGlyph);
            break;
        }
        case Glyph::Reload: drawReload(g); break;
        case Glyph::Grenade: drawGrenade(g); break;
        case Glyph::Jump:
            polyline(g, {{28.f, 72.f}, {64.f, 38.f}, {100.f, 72.f}}, 16.f, kGlyph);
            polyline(g, {{36.f, 44.f}, {64.f, 18.f}, {92.f, 44.f}}, 10.f, kGlyphShade);
            g.fillRoundedRect({22.f, 96.f, 84.f, 12.f}, 6.f, kGlyph);
            break;
        case Glyph::Weapon: drawWeapon(g); break;
        case Glyph::Back:
            g.line({100.f, 64.f}, {48.f, 64.f}, 18.f, kGlyph);
            arrowHead(g, {18.f, 64.f}, {-1.f, 0.f}, 40.f, 64.f, kGlyph);
            break;
        case Glyph::Play: {
            const std::vector<glm::vec2> tri = {{42.f, 28.f}, {100.f, 64.f}, {42.f, 100.f}};
            g.fillPolygon(tri, kGlyph);
            // Stroking the filled triangle in its own colour thickens it by 5 pixels on each side.
            polyline(g, tri, 10.f, kGlyph, true);
            break;
        }
        case Glyph::Shop: drawShop(g); break;
        case Glyph::Rate: drawRate(g); break;
        case Glyph::More:
            for (float x : {30.f, 64.f, 98.f}) g.fillCircle({x, 64.f}, 12.f, kGlyph);
            break;
        case Glyph::Quit: {
            const glm::vec2 c(64.f, 68.f);
            // From 36 a sweep of 288 ends at 324, leaving a 72-degree opening centred on the top,
            // where the vertical bar passes through.
            g.arc(c, 38.f, 12.f, 36.f, 288.f, kGlyph, true);
            g.line({64.f, 20.f}, {64.f, 62.f}, 12.f, kGlyph);
            break;
        }
        case Glyph::NoInternet: {
            // Finishes itself and returns early: the slash needs its own outline over the already
            // outlined arcs, and one shadow has to cover both. Going on to finishGlyph would
            // outline and shadow the result again.
            drawNoInternet(g);
            outline(g, 5.f, pal::kInk);
            Image slash = layerLike(g);
            slash.line({22.f, 18.f}, {106.f, 102.f}, 11.f, pal::kRed);
            outline(slash, 4.f, pal::kInk);
            composite(g, slash);
            Image img = shadow(g, {0.f, 3.f}, 0.f, pal::alpha(kBlack, 0.35f));
            composite(img, g);
            return share(std::move(img));
        }
    }
    return finishGlyph(std::move(g));
}

Picture stickBasePicture() {
    Image img(256, 256);
    const glm::vec2 c(128.f, 128.f);
    img.fillCircle(c, 122.f, pal::alpha(pal::kSlate, 0.35f));
    img.strokeCircle(c, 119.f, 5.f, pal::alpha(pal::kPaper, 0.75f));
    img.strokeCircle(c, 123.f, 2.f, pal::alpha(pal::kInk, 0.6f));
    img.strokeCircle(c, 72.f, 2.f, pal::alpha(pal::kPaper, 0.3f));
    for (float deg : {0.f, 90.f, 180.f, 270.f}) {
        const glm::vec2 d = clock(deg), side(-d.y, d.x);
        // For deg 0 the tip is (128, 22) and the base corners are (116, 36) and (140, 36), so each
        // triangle points outwards between the inner ring and the rim.
        const glm::vec2 tip = c + d * 106.f, base = c + d * 92.f;
        img.fillPolygon({tip, base + side * 12.f, base - side * 12.f}, pal::alpha(pal::kPaper, 0.7f));
    }
    return share(std::move(img));
}

// The plate behind a touch button's icon: a solid disc with a light rim, readable over sand.
Picture buttonPlatePicture() {
    Image img(192, 192);
    const glm::vec2 c(96.f, 96.f);
    img.fillCircle(c, 92.f, kWhite);
    img.strokeCircle(c, 88.f, 4.f, pal::alpha(pal::kPaper, 0.9f));
    return share(std::move(img));
}

Picture stickKnobPicture() {
    Image img(128, 128);
    const glm::vec2 c(64.f, 64.f);
    img.fillCircle(c + glm::vec2(0.f, 3.f), 56.f, pal::alpha(kBlack, 0.35f));
    img.fillCircle(c, 56.f, pal::kInk);
    img.fillRadialGradient(c - glm::vec2(12.f, 14.f), 64.f, kWhite, rgb(0xB7BEC6));
    Image mask = layerLike(img);
    mask.fillCircle(c, 53.f, kWhite);
    clipTo(img, mask);
    // The clip above removed everything beyond radius 53, so the drop shadow and the ink rim are
    // drawn on a fresh image with radius 57 and the clipped face goes on top, leaving 4 pixels of
    // rim.
    Image base(128, 128);
    base.fillCircle(c + glm::vec2(0.f, 3.f), 57.f, pal::alpha(kBlack, 0.35f));
    base.fillCircle(c, 57.f, pal::kInk);
    composite(base, img);
    base.strokeCircle(c, 36.f, 3.f, pal::alpha(pal::kSlateLight, 0.45f));
    base.arc(c, 46.f, 5.f, 290.f, 70.f, pal::alpha(kWhite, 0.8f), true);
    return share(std::move(base));
}

Picture crosshairPicture() {
    Image img(64, 64);
    const glm::vec2 c(32.f, 32.f);
    // The ticks run from 7 to 21 pixels out, which keeps the aiming point itself uncovered.
    for (float deg : {0.f, 90.f, 180.f, 270.f}) img.line(c + clock(deg) * 7.f, c + clock(deg) * 21.f, 3.f, kWhite);
    outline(img, 2.f, pal::alpha(pal::kInk, 0.9f));
    return share(std::move(img));
}

Picture sniperScopePicture() {
    constexpr int kSize = 1024;
    const glm::vec2 c(512.f, 512.f);
    const float lens = 496.f;
    Image img(kSize, kSize, kBlack);
    // Open the lens, darkening towards its rim like real glass.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c);
            if (d > lens + 1.f) continue;
            const float inside = std::clamp(lens + 0.5f - d, 0.f, 1.f);
            const float rim = std::clamp((d - lens * 0.78f) / (lens * 0.22f), 0.f, 1.f);
            const float a = 1.f - inside * (1.f - 0.75f * rim * rim);
            img.set(x, y, {0, 0, 0, static_cast<uint8_t>(std::lround(a * 255.f))});
        }
    img.strokeCircle(c, lens - 2.f, 6.f, rgb(0x101418));
    img.arc(c, lens * 0.86f, 10.f, 290.f, 50.f, pal::alpha(kWhite, 0.06f), true);
    // Duplex reticle: heavy posts outside, hairlines through the middle, mil dots on both axes.
    const glm::vec4 ink = rgb(0x05070A);
    img.line({c.x - lens, c.y}, {c.x + lens, c.y}, 2.f, ink);
    img.line({c.x, c.y - lens}, {c.x, c.y + lens}, 2.f, ink);
    for (float deg : {90.f, 180.f, 270.f, 0.f})
        img.line(c + clock(deg) * (lens * 0.42f), c + clock(deg) * lens, 9.f, ink);
    const float mil = lens * 0.075f;
    for (int i = 1; i <= 5; ++i)
        for (float deg : {0.f, 90.f, 180.f, 270.f}) img.fillCircle(c + clock(deg) * (mil * i), 4.f, ink);
    // Small range marks under the centre.
    for (int i = 1; i <= 3; ++i)
        img.line({c.x - 10.f * i, c.y + mil * i * 0.5f}, {c.x + 10.f * i, c.y + mil * i * 0.5f}, 1.5f, ink);
    img.fillCircle(c, 2.5f, pal::kRed);
    return share(std::move(img));
}

Picture damageMarkerPicture() {
    Image img(256, 256);
    const glm::vec2 c(128.f, 128.f);
    // A crescent hugging the top of a circle, thickest in the middle.
    std::vector<glm::vec2> crescent;
    const float outer = 96.f, half = 38.f;
    for (int i = 0; i <= 24; ++i) {
        const float deg = -half + 2.f * half * i / 24.f;
        crescent.push_back(c + clock(deg) * outer);
    }
    for (int i = 24; i >= 0; --i) {
        const float deg = -half + 2.f * half * i / 24.f;
        const float t = deg / half;
        crescent.push_back(c + clock(deg) * (outer - 4.f - 18.f * (1.f - t * t)));
    }
    Image mark = layerLike(img);
    mark.fillPolygon(crescent, pal::kRed);
    mark.fillPolygon({{128.f, 6.f}, {156.f, 30.f}, {146.f, 36.f}, {128.f, 21.f}, {110.f, 36.f}, {100.f, 30.f}},
                     pal::kRed);
    Image hot = layerLike(img);
    hot.arc(c, outer - 9.f, 5.f, -half * 0.6f, half * 1.2f, rgb(0xFF8A6A), true);
    composite(mark, hot);
    outline(mark, 2.5f, pal::alpha(pal::kRedDark, 0.9f));
    return share(std::move(mark));
}

Picture countdownRingPicture() {
    Image img(256, 256);
    const glm::vec2 c(128.f, 128.f);
    img.strokeCircle(c, 110.f, 24.f, kWhite);
    // The white ring spans radii 98 to 122, so these two hairlines trace its edges.
    img.strokeCircle(c, 122.f, 1.5f, pal::alpha(pal::kInk, 0.35f));
    img.strokeCircle(c, 98.f, 1.5f, pal::alpha(pal::kInk, 0.35f));
    return share(std::move(img));
}

}  // namespace sp
