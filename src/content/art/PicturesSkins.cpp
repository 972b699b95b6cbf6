// UI skins: buttons, panels, stat bars, the dialog frame, the wave banner and the ad card.
// Sliced skins keep every curve and detail inside their corners (rounded corners included: a
// radius never reaches past the border) so edges and middles stretch cleanly.
#include "content/art/Palette.h"
#include "content/art/Pictures.h"
#include "content/art/Raster_internal.h"

namespace sp {

using namespace art;
namespace pal = palette;

Picture buttonPicture(bool pressed) {
    Image img(96, 48);
    const Rect r{1.f, 1.f, 94.f, 46.f};
    img.fillRoundedRect(r, 14.f, pal::kInk);
    if (!pressed) {
        img.fillRoundedRect({3.f, 3.f, 90.f, 42.f}, 12.f, rgb(0xAEB6BF));           // lower lip
        img.fillRoundedRect({3.f, 3.f, 90.f, 39.f}, 10.f, rgb(0xEEF1F4));           // face
        img.fillRoundedRect({6.f, 5.f, 84.f, 9.f}, 6.f, pal::alpha(kWhite, 0.9f));  // top light
    } else {
        img.fillRoundedRect({3.f, 3.f, 90.f, 42.f}, 12.f, rgb(0xC9CFD6));
        img.fillRoundedRect({3.f, 3.f, 90.f, 9.f}, 8.f, rgb(0x8E98A3));  // shadow under the top edge
        img.fillRoundedRect({3.f, 7.f, 90.f, 38.f}, 8.f, rgb(0xC9CFD6));
    }
    return share(std::move(img));
}

Picture panelPicture() {
    Image img(64, 64);
    img.fillRoundedRect({1.f, 1.f, 62.f, 62.f}, 14.f, pal::alpha(pal::kSlate, 0.88f));
    // Inset by 3 pixels with a radius of 11, which is 14 minus 3, so the line stays parallel to
    // the panel's edge round the corners.
    img.strokeRoundedRect({4.f, 4.f, 56.f, 56.f}, 11.f, 1.5f, pal::alpha(pal::kSlateLight, 0.9f));
    return share(std::move(img));
}

Picture barBackPicture() {
    Image img(128, 24);
    img.fillRoundedRect({1.f, 1.f, 126.f, 22.f}, 10.f, pal::alpha(rgb(0x0C1015), 0.9f));
    img.strokeRoundedRect({2.5f, 2.5f, 123.f, 19.f}, 8.5f, 1.5f, pal::alpha(pal::kSlateLight, 0.8f));
    return share(std::move(img));
}

Picture barFillPicture() {
    Image img(128, 24);
    // Starts 2 pixels inside barBackPicture's edge on a canvas of the same size, so the back forms
    // a rim when both are drawn over the same rectangle.
    img.fillRoundedRect({3.f, 3.f, 122.f, 18.f}, 8.f, pal::shade(pal::kAmber, 0.8f));
    img.fillRoundedRect({3.f, 3.f, 122.f, 14.f}, 7.f, pal::kAmber);
    img.fillRoundedRect({6.f, 4.f, 116.f, 5.f}, 2.5f, pal::alpha(pal::kGoldLight, 0.8f));
    return share(std::move(img));
}

Picture dialogPicture() {
    Image img(192, 192);
    img.fillRoundedRect({1.f, 1.f, 190.f, 190.f}, 18.f, pal::kInk);
    img.fillRoundedRect({3.f, 3.f, 186.f, 186.f}, 16.f, pal::alpha(pal::kSlate, 0.97f));
    // Header strip for the dialog's title, inside the top border.
    img.fillRect({10.f, 10.f, 172.f, 32.f}, pal::kSlateMid);
    // The header ends at y 44, so a slice needs a top border of at least 44 pixels to keep it from
    // stretching.
    img.fillRect({10.f, 42.f, 172.f, 2.f}, pal::kAmber);
    img.strokeRoundedRect({8.f, 8.f, 176.f, 176.f}, 10.f, 1.5f, pal::alpha(pal::kSlateLight, 0.9f));
    // Amber corner brackets and rivets, the military touch.
    const glm::vec4 amber = pal::kAmber;
    // dir holds the signs that point from the corner into the dialog. For (186, 6) with (-1, 1)
    // the path is (186, 32), (186, 6), (160, 6).
    auto bracket = [&](glm::vec2 corner, glm::vec2 dir) {
        polyline(img, {corner + glm::vec2(0.f, 26.f * dir.y), corner, corner + glm::vec2(26.f * dir.x, 0.f)}, 4.f, amber);
    };
    bracket({6.f, 6.f}, {1.f, 1.f});
    bracket({186.f, 6.f}, {-1.f, 1.f});
    bracket({6.f, 186.f}, {1.f, -1.f});
    bracket({186.f, 186.f}, {-1.f, -1.f});
    for (glm::vec2 p : {glm::vec2(20.f, 170.f), glm::vec2(172.f, 170.f)}) {
        img.fillCircle(p, 3.5f, pal::kSteel);
        // The highlight is shifted one pixel up and left, which makes the rivet look raised.
        img.fillCircle(p - glm::vec2(1.f), 1.5f, pal::kSteelLight);
    }
    return share(std::move(img));
}

Picture waveBannerPicture() {
    Image img(512, 96);
    const std::vector<glm::vec2> strip = {{40, 14}, {472, 14}, {506, 48}, {472, 82}, {40, 82}, {6, 48}};
    Image band = layerLike(img);
    band.fillPolygon(strip, pal::alpha(pal::kSlate, 0.94f));
    Image light = layerLike(img);
    // Fades out at y 48, the middle of the band. The rectangle spills past the slanted ends, hence
    // the clip to the strip's shape before it is merged.
    light.fillGradient({0, 14, 512, 34}, pal::alpha(pal::kSlateLight, 0.8f), pal::alpha(pal::kSlateLight, 0.f));
    Image mask = layerLike(img);
    mask.fillPolygon(strip, kWhite);
    clipTo(light, mask);
    composite(band, light);
    band.fillRect({44.f, 20.f, 424.f, 3.f}, pal::kAmber);
    band.fillRect({44.f, 73.f, 424.f, 3.f}, pal::kAmber);
    // Chevrons leading into the text from both ends.
    for (int i = 0; i < 2; ++i) {
        const float dx = i * 16.f;
        polyline(band, {{30.f + dx, 34.f}, {44.f + dx, 48.f}, {30.f + dx, 62.f}}, 5.f, pal::kOrange);
        // Mirrors the left chevron across the 512-pixel width: 30 becomes 482 and 44 becomes 468.
        // Subtracting dx moves the second one inwards as well.
        polyline(band, {{482.f - dx, 34.f}, {468.f - dx, 48.f}, {482.f - dx, 62.f}}, 5.f, pal::kOrange);
    }
    polyline(band, strip, 2.f, pal::alpha(pal::kAmber, 0.8f), true);
    // Runs last so the ink surrounds the complete band, amber edging included.
    outline(band, 2.5f, pal::kInk);
    return share(std::move(band));
}

Picture adCardPicture() {
    Image img(1280, 720);
    img.fillGradient({0, 0, 1280, 720}, rgb(0x32404F), rgb(0x161C24));
    // The card's own rectangle moved 12 pixels down, so it shows as a soft shadow along the
    // bottom.
    img.fillRoundedRect({150.f, 102.f, 980.f, 560.f}, 30.f, pal::alpha(kBlack, 0.35f));
    img.fillRoundedRect({150.f, 90.f, 980.f, 560.f}, 30.f, rgb(0xF4F6F8));
    // Picture placeholder: hills under a sun in a rounded frame, drawn in a layer of its own size.
    const Rect pic{200.f, 140.f, 440.f, 460.f};
    // The size repeats pic.w and pic.h, and the offset in the composite call below repeats pic.x
    // and pic.y; change them together. Inside the scene, coordinates start at the picture's own
    // corner.
    Image frame(440, 460), scene(440, 460);
    frame.fillRoundedRect({0.f, 0.f, pic.w, pic.h}, 20.f, kWhite);
    scene.fill(rgb(0xCBD5DF));
    scene.fillCircle({320.f, 120.f}, 46.f, rgb(0xF2C14E));
    scene.fillPolygon({{0, 380}, {130, 200}, {240, 340}, {320, 260}, {440, 400}, {440, 460}, {0, 460}}, rgb(0x8FA3B6));
    scene.fillPolygon({{0, 460}, {0, 420}, {100, 330}, {220, 420}, {300, 380}, {440, 460}}, rgb(0x6F849A));
    clipTo(scene, frame);
    composite(img, scene, {200, 140});

    Font& bold = Font::bold();
    Font& regular = Font::regular();
    img.fillRoundedRect({690.f, 150.f, 64.f, 34.f}, 8.f, pal::kAmber);
    textAt(img, bold, 22.f, "AD", {722.f, 167.f}, pal::kSlate);
    // Sized for 400 by 60 but drawn in a box of 420 by 80, which leaves some slack around the
    // title.
    const float titlePx = fitText(bold, 58.f, "Advertisement", 400.f, 60.f);
    img.drawText(bold, titlePx, "Advertisement", {690.f, 200.f, 420.f, 80.f}, pal::kSlate);
    for (int i = 0; i < 4; ++i)
        img.fillRoundedRect({690.f, 300.f + i * 38.f, i == 3 ? 240.f : 400.f, 16.f}, 8.f, rgb(0xD5DCE3));
    img.drawText(regular, 22.f, "Your message could be here.", {690.f, 460.f, 420.f, 30.f}, rgb(0x6B7887));
    img.fillRoundedRect({690.f, 516.f, 300.f, 70.f}, 35.f, pal::shade(pal::kOrange, 0.8f));
    img.fillRoundedRect({690.f, 510.f, 300.f, 70.f}, 35.f, pal::kOrange);
    // (840, 545) is the centre of the orange button, not of the darker lip 6 pixels below it; move
    // the label with the button.
    textAt(img, bold, 30.f, "LEARN MORE", {840.f, 545.f}, kWhite);
    // Close button: the area the ad screen listens to.
    const glm::vec2 x(1206.f, 74.f);
    // Spans x 1166 to 1246, clear of the card, whose right edge is at 1130. Moving it means moving
    // the matching touch area too.
    img.fillCircle(x, 40.f, pal::alpha(kBlack, 0.55f));
    img.strokeCircle(x, 38.f, 4.f, pal::alpha(kWhite, 0.9f));
    img.line(x + glm::vec2(-15.f), x + glm::vec2(15.f), 7.f, kWhite);
    img.line(x + glm::vec2(-15.f, 15.f), x + glm::vec2(15.f, -15.f), 7.f, kWhite);
    return share(std::move(img));
}

Picture missionHeadlinePicture(bool won) {
    const char* text = won ? "MISSION COMPLETE" : "MISSION FAILED";
    const glm::vec4 body = won ? pal::kGold : pal::kRed;
    const glm::vec4 edge = won ? pal::kGoldDark : pal::kRedDark;
    Image img(520, 104);
    const float w = 520.f;
    // Swallow-tailed ends behind a flat band.
    img.fillPolygon({{0.f, 20.f}, {70.f, 20.f}, {70.f, 96.f}, {0.f, 96.f}, {24.f, 58.f}}, pal::shade(edge, 0.8f));
    img.fillPolygon({{w, 20.f}, {w - 70.f, 20.f}, {w - 70.f, 96.f}, {w, 96.f}, {w - 24.f, 58.f}}, pal::shade(edge, 0.8f));
    img.fillRoundedRect(Rect{40.f, 8.f, w - 80.f, 80.f}, 10.f, edge);
    img.fillGradient(Rect{46.f, 14.f, w - 92.f, 68.f}, pal::shade(body, 1.1f), pal::shade(body, 0.8f));
    // The longer headline is set smaller, so both sit inside the band with a margin.
    constexpr float kMargin = 16.f;
    float px = 44.f;
    if (const float wide = Font::bold().measure(text, px).x; wide > w - 92.f - 2.f * kMargin)
        px *= (w - 92.f - 2.f * kMargin) / wide;
    img.drawText(Font::bold(), px, text, Rect{46.f, 16.f, w - 92.f, 66.f}, pal::kInk, HAlign::Center, VAlign::Middle);
    img.drawText(Font::bold(), px, text, Rect{46.f, 13.f, w - 92.f, 66.f}, pal::kPaper, HAlign::Center, VAlign::Middle);
    return share(std::move(img));
}

}  // namespace sp
