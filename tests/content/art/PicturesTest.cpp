#include "content/art/Pictures.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace sp {
namespace {

// Clear demands alpha 0 at all four corner pixels and Opaque demands 255, so a half-transparent
// corner fails either way.
enum class Corners { Clear, Opaque };

struct PictureCase {
    std::string name;
    int width, height;
    Corners corners;
    int minColours;  // distinct opaque colours (4 bits a channel) a drawing of this kind has at least
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases = {
        {"coin3", 128, 128, Corners::Clear, 20},
        {"coin6", 128, 128, Corners::Clear, 20},
        {"coin9", 128, 128, Corners::Clear, 20},
        {"coin", 64, 64, Corners::Clear, 12},
        {"headshot", 256, 96, Corners::Clear, 20},
        {"lock", 128, 128, Corners::Clear, 12},
        {"countdown_ring", 256, 256, Corners::Clear, 2},
        {"crosshair", 64, 64, Corners::Clear, 2},
        {"sniper_scope", 1024, 1024, Corners::Opaque, 2},
        {"damage_marker", 256, 256, Corners::Clear, 4},
        {"title", 1280, 720, Corners::Opaque, 100},
        {"button", 96, 48, Corners::Clear, 3},
        {"button_pressed", 96, 48, Corners::Clear, 3},
        {"panel", 64, 64, Corners::Clear, 2},
        {"bar_back", 128, 24, Corners::Clear, 2},
        {"bar_fill", 128, 24, Corners::Clear, 3},
        {"dialog", 192, 192, Corners::Clear, 4},
        {"ad_card", 1280, 720, Corners::Opaque, 30},
        {"stick_base", 256, 256, Corners::Clear, 2},
        {"stick_knob", 128, 128, Corners::Clear, 8},
        {"health_cross", 128, 128, Corners::Clear, 4},
        {"wave_banner", 512, 96, Corners::Clear, 6},
        {"star", 128, 128, Corners::Clear, 8},
        {"no_internet", 128, 128, Corners::Clear, 4},
        {"mission_complete", 520, 104, Corners::Clear, 6},
        {"mission_failed", 520, 104, Corners::Clear, 6},
        {"rifle_icon", 256, 128, Corners::Clear, 8},
        {"sniper_icon", 256, 128, Corners::Clear, 8},
        {"rocket_icon", 256, 128, Corners::Clear, 8},
        {"button_plate", 192, 192, Corners::Clear, 2},
    };
    for (const char* icon : {"icon_pause", "icon_fire", "icon_aim", "icon_reload", "icon_grenade", "icon_jump",
                             "icon_weapon", "icon_back", "icon_play", "icon_shop", "icon_rate", "icon_more", "icon_quit"})
        cases.push_back({icon, 128, 128, Corners::Clear, 2});
    for (int i = 0; i < 4; ++i) cases.push_back({"gun_icon" + std::to_string(i), 256, 128, Corners::Clear, 8});
    return cases;
}

// Share of pixels, from 0 to 1, whose alpha is above 16; fainter ones count as blank. An image
// without pixels gives 0/0, which is not a number and fails the caller's greater-than check.
double coverage(const Image& img) {
    size_t n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 16;
    return static_cast<double>(n) / (static_cast<double>(img.width()) * img.height());
}

// Counts shades coarsely: two colours that agree in the top four bits of each channel are one
// entry in the set.
size_t opaqueColours(const Image& img) {
    std::set<uint32_t> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Rgba8 c = img.at(x, y);
            // Blended edge pixels would add shades of their own, so anything below alpha 200 is
            // left out.
            if (c.a < 200) continue;
            // Packs the three 4-bit values into one key: red 250, green 128, blue 17 become 15, 8
            // and 1, which gives 0xF81.
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return seen.size();
}

// Pixels that differ at all between two same-sized pictures.
size_t differing(const Image& a, const Image& b) {
    // The loops run over the size of a alone, so b must be at least as wide and as high.
    size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += !(a.at(x, y) == b.at(x, y));
    return n;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, BuildsAtItsSizeWithSomethingOnIt) {
    const PictureCase& c = GetParam();
    const Picture pic = makePicture(c.name);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), c.width);
    EXPECT_EQ(pic->height(), c.height);
    const double cover = coverage(*pic);
    EXPECT_GT(cover, 0.03) << "nearly blank";
    EXPECT_GE(opaqueColours(*pic), static_cast<size_t>(c.minColours)) << "too few colours";
    const int w = pic->width() - 1, h = pic->height() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
        const uint8_t a = pic->at(x, y).a;
        if (c.corners == Corners::Clear)
            EXPECT_EQ(a, 0) << "corner " << x << "," << y;
        else
            EXPECT_EQ(a, 255) << "corner " << x << "," << y;
    }
}

// The picture name becomes the suffix of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, PictureTest, ::testing::ValuesIn(pictureCases()),
                         [](const auto& info) { return info.param.name; });

TEST(PictureNames, MatchTheTableOneForOne) {
    std::set<std::string> expected;
    for (const PictureCase& c : pictureCases()) expected.insert(c.name);
    const std::vector<std::string> names = pictureNames();
    const std::set<std::string> listed(names.begin(), names.end());
    // The set has dropped duplicates, so a smaller size reveals a repeated name, which the set
    // comparison below could not show.
    EXPECT_EQ(listed.size(), names.size()) << "a name is listed twice";
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(makePicture("no_such_picture"), nullptr);
}

TEST(Coins, ShowDifferentNumbersOnTheSameCoin) {
    const Picture c3 = coinPicture(3), c6 = coinPicture(6), c9 = coinPicture(9);
    for (auto [a, b] : {std::pair{c3, c6}, {c3, c9}, {c6, c9}}) {
        EXPECT_GT(differing(*a, *b), 200u) << "numbers look alike";
        // Only the face changes: the rim ring is pixel for pixel the same.
        size_t rimDiff = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Measured from the pixel's centre, hence the half, to the middle of the 128 pixel
                // picture at 64.
                const float r = std::hypot(x + 0.5f - 64.f, y + 0.5f - 64.f);
                if (r > 56.f) rimDiff += !(a->at(x, y) == b->at(x, y));
            }
        EXPECT_EQ(rimDiff, 0u);
    }
    // Two-digit rewards still fit on the face.
    const Picture c12 = coinPicture(12);
    EXPECT_GT(differing(*c12, *c3), 200u);
    // Pixel (6, 64) lies about 57.5 from the centre, inside the band beyond 56 that was compared
    // above, so the wider number has not changed the coin's outline there.
    EXPECT_EQ(c12->at(6, 64).a, c3->at(6, 64).a);
}

TEST(Crosshair, HasAnOpenCentreAndFourWhiteArms) {
    const Picture p = crosshairPicture();
    EXPECT_EQ(p->at(32, 32).a, 0) << "the centre must stay open";
    // Each point is 14 pixels from the centre along one axis, so one lands on each arm; (18, 18)
    // below is off by 14 on both axes and falls between two of them.
    for (auto [x, y] : {std::pair{32, 18}, {32, 46}, {18, 32}, {46, 32}}) {
        const Rgba8 c = p->at(x, y);
        EXPECT_EQ(c.a, 255) << x << "," << y;
        EXPECT_GT(std::min({c.r, c.g, c.b}), 230) << "arms are white so they take a tint";
    }
    EXPECT_EQ(p->at(18, 18).a, 0) << "nothing between the arms";
}

TEST(DamageMarker, PointsUp) {
    const Picture p = damageMarkerPicture();
    double top = 0, bottom = 0;
    // Row 0 is the top, so rows 0 to 127 add to top and 128 to 255 to bottom. Summing alpha means
    // that a single faint pixel in the lower half already fails the test.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) (y < 128 ? top : bottom) += p->at(x, y).a;
    EXPECT_GT(top, 0.);
    EXPECT_EQ(bottom, 0.) << "everything sits above the centre it rotates about";
    // Left-right symmetric, so rotating it by the attacker's bearing is all it takes.
    size_t asym = 0;
    // Column x is paired with 255 - x, so 0 meets 255 and 127 meets 128. Only the upper half is
    // scanned, since the lower one was just shown to be empty.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) asym += std::abs(p->at(x, y).a - p->at(255 - x, y).a) > 40;
    // Leaves room for edge smoothing: a pair counts only when its alpha differs by more than 40,
    // and up to 39 such pairs pass.
    EXPECT_LT(asym, 40u);
    const Rgba8 tip = p->at(128, 16);
    EXPECT_GT(tip.a, 200);
    EXPECT_GT(tip.r, tip.g + tip.b) << "the marker is red";
}

TEST(SniperScope, IsBlackOutsideClearInsideWithAReticle) {
    const Picture p = sniperScopePicture();
    EXPECT_EQ(p->at(512, 512).a > 0, true) << "a centre dot marks the aim point";
    // Going 150 right and 150 up moves diagonally away from both reticle lines while staying
    // within the lens.
    EXPECT_LT(p->at(512 + 150, 512 - 150).a, 20) << "the lens is see-through off the reticle";
    EXPECT_EQ(p->at(512 + 300, 512).a, 255) << "a reticle post on the horizontal";
    EXPECT_EQ(p->at(512, 512 + 300).a, 255) << "a reticle post on the vertical";
    // This point is about 574 pixels from the centre, beyond the 512 of the largest circle that
    // fits the picture, so it must be solid black.
    EXPECT_EQ(p->at(30, 200).a, 255);
    EXPECT_EQ(p->at(30, 200).r, 0);
    // Fine hairlines near the centre: opaque but narrow.
    EXPECT_GT(p->at(512 + 100, 512).a, 128);
    EXPECT_LT(p->at(512 + 100, 512 + 6).a, 20);
}

TEST(CountdownRing, IsAWhiteRingWithAnOpenMiddle) {
    const Picture p = countdownRingPicture();
    EXPECT_EQ(p->at(128, 128).a, 0);
    for (float deg = 0.f; deg < 360.f; deg += 30.f) {
        const float r = deg * 3.14159265f / 180.f;
        // Starts at the top and goes clockwise: 0 degrees samples (128, 18) and 90 degrees samples
        // (238, 128).
        const Rgba8 c = p->at(static_cast<int>(128 + 110 * std::sin(r)), static_cast<int>(128 - 110 * std::cos(r)));
        EXPECT_EQ(c.a, 255) << deg;
        EXPECT_GT(std::min({c.r, c.g, c.b}), 245) << deg;
    }
}

TEST(Skins, SliceCleanlyAlongTheirBorders) {
    const std::vector<std::pair<std::string, int>> sliced = {{"button", 16},   {"button_pressed", 16}, {"panel", 16},
                                                             {"bar_back", 12}, {"bar_fill", 12},       {"dialog", 48}};
    for (const auto& [name, border] : sliced) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nineSliceBorder(name), border);
        const Picture p = makePicture(name);
        ASSERT_TRUE(p);
        ASSERT_LT(2 * border, p->width());
        // Stretching the middle columns sideways or the middle rows up and down repeats pixels, so
        // they must already be uniform along that direction.
        size_t rowsOff = 0, colsOff = 0;
        for (int y = 0; y < p->height(); ++y)
            for (int x = border + 1; x < p->width() - border; ++x) rowsOff += !(p->at(x, y) == p->at(border, y));
        for (int x = 0; x < p->width(); ++x)
            for (int y = border + 1; y < p->height() - border; ++y) colsOff += !(p->at(x, y) == p->at(x, border));
        EXPECT_EQ(rowsOff, 0u);
        EXPECT_EQ(colsOff, 0u);
    }
    EXPECT_EQ(nineSliceBorder("title"), 0);
    EXPECT_EQ(nineSliceBorder("no_such_picture"), 0);
}

TEST(Skins, ButtonsAreLightEnoughToTintAndPressedIsDarker) {
    // Mean brightness from 0 to 1 over pixels with alpha 250 or more, so clear corners and soft
    // edges do not pull it down. The weights add up to 1: a plain grey of 200 gives 200/255, about
    // 0.78. With no such pixel the result is 0, which fails the first check below.
    auto meanLuma = [](const Image& img) {
        double sum = 0, n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Rgba8 c = img.at(x, y);
                if (c.a < 250) continue;
                sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                ++n;
            }
        return n > 0 ? sum / n / 255.0 : 0.0;
    };
    const double up = meanLuma(*buttonPicture(false)), down = meanLuma(*buttonPicture(true));
    EXPECT_GT(up, 0.75);
    EXPECT_LT(down, up - 0.03);
}

TEST(Glyphs, AreAllDifferent) {
    std::vector<std::pair<std::string, Picture>> glyphs;
    for (const std::string& name : pictureNames())
        if (name.rfind("icon_", 0) == 0 || name == "no_internet") glyphs.emplace_back(name, makePicture(name));
    ASSERT_EQ(glyphs.size(), 14u);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_GT(differing(*glyphs[i].second, *glyphs[j].second), 500u)
                << glyphs[i].first << " vs " << glyphs[j].first;
}

TEST(Title, CarriesTheGameNameInGold) {
    // The name's letters are the only large gold area in the upper half.
    const Picture p = titlePicture();
    size_t gold = 0;
    for (int y = 60; y < 330; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Rgba8 c = p->at(x, y);
            gold += c.r > 220 && c.g > 150 && c.b < 120;
        }
    // The scanned band is 270 rows of 1280 pixels, so 20000 is just under 6 percent of it.
    EXPECT_GT(gold, 20000u);
}

TEST(GunIcons, OutOfRangeIndicesWarnAndUseTheNearestGun) {
    // Empties the log first, so that the count below covers only this test's calls.
    takeLogLines();
    // The two initialisers run from left to right, which is why the first log line is the one
    // about -1.
    const Picture low = gunIconPicture(-1), high = gunIconPicture(7);
    // The valid indices 0 and 3 are drawn before the log is read, so a warning from either would
    // push the count past two.
    EXPECT_EQ(differing(*low, *gunIconPicture(0)), 0u);
    EXPECT_EQ(differing(*high, *gunIconPicture(3)), 0u);
    const auto lines = takeLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("warning"), std::string::npos);
    EXPECT_NE(lines[0].find("-1"), std::string::npos);
    // The shop guns are told apart by shape, not only by colour.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_GT(differing(*gunIconPicture(i), *gunIconPicture(j)), 3000u);
}

}  // namespace
}  // namespace sp
