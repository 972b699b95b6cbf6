// Coins, the headshot badge, the padlock, the rating star and the health cross.
#include "content/art/Palette.h"
#include "content/art/Pictures.h"
#include "content/art/Raster_internal.h"

#include <cmath>
#include <string>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

// Builds pictures from flat shapes laid over one another. A builder fills an image of fixed size,
// keeps parts that need their own clipping, shading or outline on separate layers, merges those
// from back to front and hands the result to share(). Both coins start from the same base disc and
// add only the mark on its face. The order of the drawing calls is what decides which part hides
// which.
constexpr float kPi = 3.14159265f;

// Unit vector for a clock-face angle, clockwise from the top, with y growing downwards: 0 gives
// (0, -1), straight up, and 90 gives (1, 0), to the right.
glm::vec2 clock(float deg) { return {std::sin(deg * kPi / 180.f), -std::cos(deg * kPi / 180.f)}; }

// A gold disc with a reeded rim and a sheen; the face is left for a number or an emblem.
Image coinBase(int size) {
    const float s = static_cast<float>(size);
    const glm::vec2 c(s * 0.5f);
    // All sizes are shares of s, so one routine serves both coins: the rim radius is 0.45 s and
    // the face 0.36 s, which is 57.6 and 46.08 at 128 pixels.
    const float r = s * 0.5f - s * 0.05f;
    const float face = r * 0.8f;
    Image faceMask(size, size);
    faceMask.fillCircle(c, face, kWhite);
    Image faceLayer(size, size);
    // The highlight sits up and left of the middle. The farthest point of the face is about 0.50 s
    // from it and the gradient reaches 0.54 s, so it spans the whole face.
    faceLayer.fillRadialGradient(c - glm::vec2(s * 0.1f), face * 1.5f, pal::kGoldLight, pal::shade(pal::kGold, 0.92f));
    clipTo(faceLayer, faceMask);
    Image rim(size, size);
    rim.fillCircle(c + glm::vec2(0.f, s * 0.025f), r, pal::kGoldDark);  // the coin's edge, seen below the face
    rim.fillCircle(c, r, pal::shade(pal::kGoldDark, 1.15f));
    // Reeding: short ticks all round the rim.
    for (int i = 0; i < 40; ++i) {
        // 40 ticks at 9 degrees close the circle exactly; changing one number means changing the
        // other.
        const glm::vec2 d = clock(i * 9.f);
        rim.line(c + d * (face + s * 0.02f), c + d * (r - s * 0.015f), std::max(1.f, s * 0.016f),
                 pal::shade(pal::kGoldDark, 0.85f));
    }
    composite(rim, faceLayer);
    rim.strokeCircle(c, face, std::max(1.f, s * 0.02f), pal::shade(pal::kGoldDark, 0.9f));
    // Sheen across the upper left of the face.
    rim.arc(c, face * 0.82f, s * 0.04f, 290.f, 60.f, pal::alpha(kWhite, 0.55f), true);
    outline(rim, std::max(1.5f, s * 0.035f), pal::kInk);
    return rim;
}

}  // namespace

Picture coinPicture(int value) {
    Image img = coinBase(128);
    const std::string text = std::to_string(value);
    Font& font = headlineFont();
    // One size is fitted and used for both passes, so the light copy, 2.5 pixels lower, shows only
    // as an edge below the dark digits.
    const float px = fitText(font, 76.f, text, 70.f, 60.f);
    // Stamped look: a light edge under dark gold digits.
    textAt(img, font, px, text, {64.f, 66.5f}, pal::alpha(pal::kGoldLight, 0.9f));
    textAt(img, font, px, text, {64.f, 64.f}, pal::shade(pal::kGoldDark, 0.7f));
    return share(std::move(img));
}

Picture coinIconPicture() {
    Image img = coinBase(64);
    const auto star = starPoints({32.f, 32.5f}, 14.f, 6.f);
    // The light star goes first, 1.2 pixels lower, and the dark one then covers all but its lower
    // edges.
    img.fillPolygon(placed(star, {0.f, 1.2f}, 1.f), pal::alpha(pal::kGoldLight, 0.9f));
    img.fillPolygon(star, pal::shade(pal::kGoldDark, 0.85f));
    return share(std::move(img));
}

Picture headshotPicture() {
    Image img(256, 96);
    Image badge = layerLike(img);
    const std::vector<glm::vec2> shape = {{22, 12}, {250, 12}, {234, 84}, {6, 84}};
    badge.fillPolygon(shape, pal::kSlate);
    Image sheen = layerLike(img);
    // Fades to the same colour at zero alpha, so the sheen ends without a seam. It is a plain
    // rectangle across the full width, hence the clip to the slanted badge.
    sheen.fillGradient({0, 12, 256, 36}, pal::alpha(pal::kSlateLight, 0.9f), pal::alpha(pal::kSlateLight, 0.f));
    Image mask = layerLike(img);
    mask.fillPolygon(shape, kWhite);
    clipTo(sheen, mask);
    composite(badge, sheen);
    polyline(badge, placed(shape, {0, 0}, 1.f), 3.f, pal::kRed, true);
    outline(badge, 3.f, pal::kInk);
    composite(img, badge);

    // Skull in a red crosshair.
    const glm::vec2 c(52.f, 48.f);
    Image skull = layerLike(img);
    skull.fillCircle(c + glm::vec2(0, -5), 21.f, pal::kPaper);
    skull.fillRoundedRect({c.x - 12, c.y + 4, 24, 18}, 5.f, pal::kPaper);
    Image holes = layerLike(img);
    holes.fillCircle(c + glm::vec2(-8.5f, -3.f), 6.5f, kWhite);
    holes.fillCircle(c + glm::vec2(8.5f, -3.f), 6.5f, kWhite);
    holes.fillPolygon({c + glm::vec2(0, 4), c + glm::vec2(-3.5f, 10), c + glm::vec2(3.5f, 10)}, kWhite);
    // The gaps between the teeth end at y + 22, exactly the jaw's lower edge (4 + 18).
    for (float x : {-6.f, 0.f, 6.f}) holes.line(c + glm::vec2(x, 15), c + glm::vec2(x, 22), 2.2f, kWhite);
    // The white in the holes layer is only a stencil. Cutting comes before the outline, so the
    // outline is made for the skull with its openings.
    cutOut(skull, holes);
    outline(skull, 2.5f, pal::kInk);
    composite(img, skull);
    Image cross = layerLike(img);
    cross.strokeCircle(c, 31.f, 4.f, pal::kRed);
    // Each arm runs from 24 to 40 and so crosses the ring at 31. The right arm ends at x = 92,
    // which limits how far left the word may reach.
    for (float deg : {0.f, 90.f, 180.f, 270.f}) cross.line(c + clock(deg) * 24.f, c + clock(deg) * 40.f, 4.f, pal::kRed);
    outline(cross, 1.5f, pal::kInk);
    composite(img, cross);

    Font& font = headlineFont();
    const float px = fitText(font, 48.f, "HEADSHOT", 140.f, 40.f);
    Image text = layerLike(img);
    textAt(text, font, px, "HEADSHOT", {164.f, 48.f}, pal::kAmber);
    shadeRows(text, 30.f, 66.f, 1.15f, 0.85f);
    composite(img, shadow(text, {2.f, 3.f}, 1.f, pal::alpha(kBlack, 0.8f)));
    composite(img, text);
    return share(std::move(img));
}

Picture lockPicture() {
    Image img(128, 128);
    // Shackle: a thick steel hoop whose legs vanish into the body.
    img.arc({64.f, 54.f}, 25.f, 13.f, 270.f, 180.f, pal::kSteel);
    // The hoop spans radii 18.5 to 31.5, so its left end covers x 32.5 to 45.5, the same as this
    // leg. The legs start one pixel above the hoop's centre to leave no gap and run 9 pixels into
    // the body, which is painted over them.
    img.fillRect({32.5f, 53.f, 13.f, 18.f}, pal::kSteel);
    img.fillRect({82.5f, 53.f, 13.f, 18.f}, pal::kSteel);
    img.arc({64.f, 54.f}, 27.f, 4.f, 280.f, 60.f, pal::kSteelLight, true);
    // Body.
    Image body = layerLike(img);
    body.fillRoundedRect({20.f, 62.f, 88.f, 56.f}, 11.f, pal::kBrass);
    shadeRows(body, 62.f, 118.f, 1.2f, 0.78f);
    // Added after shadeRows, as is the keyhole, so neither is tinted by the body's shading.
    body.fillRoundedRect({26.f, 66.f, 76.f, 6.f}, 3.f, pal::alpha(pal::kGoldLight, 0.7f));
    Image keyhole = layerLike(img);
    keyhole.fillCircle({64.f, 86.f}, 8.5f, kWhite);
    keyhole.fillPolygon({{60.f, 88.f}, {68.f, 88.f}, {71.f, 106.f}, {57.f, 106.f}}, kWhite);
    recolour(keyhole, pal::kGunmetalDark);
    composite(body, keyhole);
    composite(img, body);
    outline(img, 4.f, pal::kInk);
    return share(std::move(img));
}

Picture starPicture() {
    Image img(128, 128);
    const glm::vec2 c(64.f, 68.f);
    const auto pts = starPoints(c, 58.f, 24.f);
    // Each tip in two facets, lit from the upper left: the low-poly look of the models.
    for (size_t i = 0; i < pts.size(); i += 2) {
        // Even indices are tips and odd ones the notches between them. The modulo gives the first
        // tip the last notch; pts[i + 1] stays in range because the count is even.
        const glm::vec2 tip = pts[i], before = pts[(i + pts.size() - 1) % pts.size()], after = pts[i + 1];
        const glm::vec2 n0 = glm::normalize(glm::vec2((tip - before).y, -(tip - before).x));
        const glm::vec2 n1 = glm::normalize(glm::vec2((after - tip).y, -(after - tip).x));
        const glm::vec2 light = glm::normalize(glm::vec2(-1.f, -1.4f));
        auto facet = [&](glm::vec2 n) {
            // Remaps the dot product from -1..1 to 0..1 for the mix. The normals follow the point
            // order, so reversing that order would swap light and dark facets.
            const float k = 0.5f + 0.5f * glm::dot(-n, light);
            return glm::mix(pal::shade(pal::kGold, 0.78f), pal::kGoldLight, k);
        };
        img.fillPolygon({c, before, tip}, facet(n0));
        img.fillPolygon({c, tip, after}, facet(n1));
    }
    outline(img, 4.5f, pal::kInk);
    return share(std::move(img));
}

Picture healthCrossPicture() {
    Image img(128, 128);
    const float a = 20.f;  // half the arm width
    const std::vector<glm::vec2> cross = {{64 - a, 18},     {64 + a, 18},     {64 + a, 64 - a}, {110, 64 - a},
                                          {110, 64 + a},    {64 + a, 64 + a}, {64 + a, 110},    {64 - a, 110},
                                          {64 - a, 64 + a}, {18, 64 + a},     {18, 64 - a},     {64 - a, 64 - a}};
    img.fillPolygon(cross, pal::kRed);
    Image light = layerLike(img);
    light.fillPolygon({{64 - a, 18}, {64 + a, 18}, {64 + a, 64 - a}, {110, 64 - a}, {110, 50}, {64 - a, 50}}, kWhite);
    light.fillPolygon({{18, 64 - a}, {64 - a, 64 - a}, {64 - a, 18}, {50, 18}, {50, 110}, {18, 110}}, kWhite);
    Image mask = layerLike(img);
    mask.fillPolygon(cross, kWhite);
    clipTo(light, mask);
    composite(img, light, {0, 0}, 0.22f);
    outline(img, 5.f, pal::kPaper);
    outline(img, 3.5f, pal::kInk);
    return share(std::move(img));
}

}  // namespace sp
