// Side silhouettes of the weapons, muzzle to the right. Each gun is drawn in its own design units
// and fitted to the 256 x 128 frame, so small guns fill the frame as well as long ones.
#include "content/art/Palette.h"
#include "content/art/Pictures.h"
#include "content/art/Raster_internal.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

// Paints weapon side views from flat parts given in design units, with x to the right and y down.
// A gun function creates a canvas with its design size, adds parts from back to front and ends
// with finish(), which adds outline and shadow and returns the picture. The canvas turns design
// units into frame pixels, so the part lists need no knowledge of the frame. The two public
// functions at the end choose the gun by shop index or by icon.
class GunCanvas {
public:
    GunCanvas(float designW, float designH) : layer_(256, 128) {
        const float margin = 12.f;
        // The tighter direction sets the scale, keeping proportions. The 210 x 140 pistol gets
        // min(232 / 210, 104 / 140) = 0.743 and is limited by height; the 640 x 170 sniper gets
        // 0.3625 and is limited by width.
        scale_ = std::min((256.f - 2.f * margin) / designW, (128.f - 2.f * margin) / designH);
        // Centres the scaled design: the pistol is 156 x 104 pixels, so its offset is (50, 12).
        // The margin leaves room for the outline and shadow added in finish().
        offset_ = glm::vec2(256.f - designW * scale_, 128.f - designH * scale_) * 0.5f;
    }

    glm::vec2 at(float x, float y) const { return offset_ + glm::vec2(x, y) * scale_; }

    /// A flat part with a lighter top edge, the bevel of a low-poly model.
    void rect(float x0, float y0, float x1, float y1, const glm::vec4& c, bool bevel = true) {
        // Takes two opposite corners, while fillRect wants a corner and a size; x1 and y1 must be
        // the larger values.
        const glm::vec2 a = at(x0, y0), b = at(x1, y1);
        layer_.fillRect({a.x, a.y, b.x - a.x, b.y - a.y}, c);
        // Measured in frame pixels, after scaling. The pistol's 16 unit frame is 11.9 pixels high
        // and gets a 2.1 pixel bevel; the sniper's 10 unit barrel is only 3.6 and stays flat.
        if (bevel && b.y - a.y > 6.f)
            layer_.fillRect({a.x, a.y, b.x - a.x, std::max(2.f, (b.y - a.y) * 0.18f)}, lighter(c));
    }
    void poly(std::vector<glm::vec2> pts, const glm::vec4& c) {
        // pts is a copy, so it can be converted in place. Polygons get no bevel.
        for (glm::vec2& p : pts) p = at(p.x, p.y);
        layer_.fillPolygon(pts, c);
    }
    void line(glm::vec2 a, glm::vec2 b, float t, const glm::vec4& c) {
        // The floor of one pixel keeps thin parts visible on long guns, whose scale is small.
        layer_.line(at(a.x, a.y), at(b.x, b.y), std::max(1.f, t * scale_), c);
    }
    void circle(glm::vec2 c, float r, const glm::vec4& col) { layer_.fillCircle(at(c.x, c.y), r * scale_, col); }
    /// Dark slots along a part (vents, serrations): n of them between x0 and x1.
    void slots(float x0, float x1, float y0, float y1, int n, const glm::vec4& c) {
        const float step = (x1 - x0) / n;
        // Each slot fills the middle half of its step. Five slots from 18 to 52 have a step of
        // 6.8, so the first runs from 19.7 to 23.1.
        for (int i = 0; i < n; ++i) rect(x0 + i * step + step * 0.25f, y0, x0 + i * step + step * 0.75f, y1, c, false);
    }

    Picture finish() {
        // The outline is set in frame pixels, after scaling, so it is equally thick on every gun.
        // It changes layer_ itself, so call finish() once, as the last step.
        outline(layer_, 3.5f, pal::kInk);
        // The shadow is made from the outlined gun and becomes the base image, with the gun laid
        // on top.
        Image img = shadow(layer_, {0.f, 3.f}, 0.f, pal::alpha(kBlack, 0.3f));
        composite(img, layer_);
        return share(std::move(img));
    }

private:
    static glm::vec4 lighter(const glm::vec4& c) { return glm::mix(c, kWhite, 0.28f); }

    Image layer_;
    float scale_ = 1.f;
    glm::vec2 offset_{0.f};
};

// Palette.h is included above, so its colours are initialised before these copies are taken.
const glm::vec4 kMetal = pal::kGunmetal, kDark = pal::kGunmetalDark;

Picture pistol() {
    GunCanvas g(210.f, 140.f);
    g.poly({{14, 40}, {66, 40}, {60, 56}, {54, 134}, {14, 134}, {6, 128}}, kDark);  // grip
    g.rect(10, 128, 58, 138, kMetal);                                               // magazine base
    g.rect(60, 40, 196, 56, kDark);                                                 // frame
    g.line({72, 56}, {72, 74}, 6, kDark);
    g.line({72, 74}, {112, 74}, 6, kDark);
    g.line({112, 74}, {122, 56}, 6, kDark);
    g.line({88, 56}, {92, 70}, 5, kMetal);
    g.poly({{8, 10}, {194, 10}, {204, 20}, {204, 42}, {8, 42}}, pal::kSteel);  // slide
    g.rect(8, 10, 204, 16, glm::mix(pal::kSteel, kWhite, 0.3f), false);
    g.slots(18, 52, 18, 38, 5, pal::shade(pal::kSteel, 0.6f));
    g.rect(104, 16, 140, 26, pal::shade(pal::kSteel, 0.55f), false);  // ejection port
    g.rect(204, 24, 210, 36, kDark, false);
    g.rect(18, 4, 30, 10, kDark, false);
    g.rect(186, 4, 196, 10, kDark, false);
    g.slots(18, 50, 70, 124, 4, pal::shade(kDark, 1.5f));
    return g.finish();
}

Picture smg() {
    GunCanvas g(370.f, 150.f);
    g.line({60, 34}, {4, 30}, 8, kDark);  // folding wire stock
    g.line({60, 58}, {4, 66}, 8, kDark);
    g.rect(0, 24, 12, 74, pal::kOrange);
    g.poly({{110, 58}, {142, 58}, {132, 122}, {102, 122}}, kDark);   // grip
    g.poly({{172, 58}, {200, 58}, {208, 146}, {180, 148}}, kMetal);  // magazine
    g.rect(180, 140, 210, 148, pal::kOrange, false);
    g.line({142, 62}, {146, 84}, 5, kDark);
    g.line({146, 84}, {170, 84}, 5, kDark);
    g.rect(60, 20, 300, 62, kMetal);  // receiver
    g.rect(86, 10, 262, 20, kDark);   // rail
    g.slots(90, 260, 10, 14, 12, kMetal);
    g.rect(300, 28, 352, 54, kDark);  // shroud
    g.slots(306, 348, 34, 46, 4, kMetal);
    g.rect(352, 33, 370, 49, kMetal);  // muzzle
    g.rect(230, 62, 262, 92, kDark);   // stub foregrip
    g.rect(150, 30, 200, 40, pal::shade(kMetal, 0.6f), false);
    g.rect(64, 26, 80, 56, pal::kOrange, false);
    return g.finish();
}

Picture assaultRifle() {
    GunCanvas g(530.f, 170.f);
    g.poly({{0, 30}, {122, 36}, {122, 72}, {0, 94}}, pal::kOlive);  // stock
    g.rect(0, 30, 10, 94, kDark, false);
    g.poly({{150, 70}, {184, 70}, {172, 132}, {140, 132}}, pal::kOliveDark);                // grip
    g.poly({{222, 70}, {262, 70}, {276, 108}, {286, 150}, {248, 158}, {236, 112}}, kDark);  // curved mag
    g.line({184, 74}, {188, 96}, 6, kDark);
    g.line({188, 96}, {216, 96}, 6, kDark);
    g.rect(120, 30, 304, 72, kMetal);  // receiver
    g.rect(140, 22, 304, 30, kDark);   // rail
    g.slots(144, 300, 22, 26, 14, kMetal);
    // Comes after the rail and its slots, because its lower 4 units hide part of them.
    g.rect(176, 2, 246, 26, kDark);  // red dot sight
    g.circle({236, 14}, 7, pal::kRed);
    g.rect(304, 32, 432, 66, pal::kOlive);  // handguard
    g.slots(316, 424, 42, 56, 6, pal::kOliveDark);
    g.rect(432, 42, 500, 54, kDark);  // barrel
    g.rect(440, 24, 448, 42, kDark, false);
    g.rect(500, 36, 530, 60, kMetal);  // muzzle brake
    g.slots(504, 528, 40, 56, 3, kDark);
    return g.finish();
}

Picture battleRifle() {
    GunCanvas g(610.f, 190.f);
    const glm::vec4 tan = pal::kSand, tanDark = pal::kSandDark;
    g.poly({{0, 40}, {150, 44}, {150, 80}, {34, 80}, {0, 102}}, tan);  // stock
    g.rect(40, 30, 120, 44, tanDark);                                  // cheek riser
    g.rect(0, 40, 10, 102, kDark, false);
    g.poly({{170, 82}, {206, 82}, {194, 146}, {160, 146}}, tanDark);  // grip
    g.rect(254, 82, 300, 150, kDark);                                 // box mag
    g.rect(254, 142, 300, 150, pal::kOrange, false);
    g.rect(148, 38, 344, 82, tanDark);  // receiver
    g.rect(344, 42, 504, 76, tan);      // handguard
    g.slots(356, 496, 52, 66, 7, tanDark);
    g.line({480, 78}, {380, 92}, 7, kDark);  // folded bipod
    g.rect(504, 50, 574, 64, kDark);         // barrel
    g.rect(574, 42, 610, 72, kMetal);        // muzzle brake
    g.slots(578, 606, 46, 68, 3, kDark);
    g.rect(220, 22, 232, 40, kDark);  // scope rings
    g.rect(296, 22, 308, 40, kDark);
    g.rect(194, 8, 332, 26, pal::kOliveDark);  // scope
    g.poly({{320, 4}, {358, 0}, {358, 32}, {320, 28}}, pal::kOliveDark);
    g.rect(170, 6, 198, 28, pal::kOliveDark);
    g.rect(254, 2, 268, 8, kDark, false);
    g.rect(354, 4, 358, 28, pal::kSky, false);
    return g.finish();
}

Picture woodRifle() {
    GunCanvas g(520.f, 170.f);
    const glm::vec4 wood = pal::kWood, woodDark = pal::kWoodDark;
    g.poly({{0, 46}, {130, 40}, {130, 72}, {0, 100}}, wood);
    g.rect(0, 46, 10, 100, woodDark, false);
    g.poly({{146, 70}, {178, 70}, {168, 130}, {138, 130}}, woodDark);
    // The extra points halfway down each side bend the magazine forward. Its top lies 2 units
    // inside the receiver drawn later.
    g.poly({{214, 70}, {252, 70}, {270, 110}, {284, 146}, {250, 158}, {232, 116}}, pal::kCopper);
    g.line({178, 74}, {182, 94}, 6, kDark);
    g.line({182, 94}, {208, 94}, 6, kDark);
    g.rect(128, 34, 300, 72, kMetal);
    g.rect(128, 28, 260, 34, kDark);
    g.rect(300, 40, 410, 68, wood);
    g.rect(300, 30, 396, 40, woodDark);
    g.rect(410, 44, 494, 54, kDark);
    g.rect(460, 24, 468, 44, kDark, false);
    g.rect(494, 40, 520, 58, kMetal);
    return g.finish();
}

Picture sniper() {
    GunCanvas g(640.f, 170.f);
    g.poly({{0, 56}, {60, 52}, {200, 60}, {200, 84}, {150, 88}, {120, 118}, {90, 118}, {96, 88}, {0, 108}}, pal::kOlive);
    g.rect(0, 56, 10, 108, kDark, false);
    g.rect(36, 44, 110, 56, pal::kOliveDark);  // cheek piece
    g.rect(198, 52, 330, 86, kMetal);          // action
    g.rect(330, 58, 470, 82, pal::kOlive);     // fore-end
    g.rect(250, 86, 280, 116, kDark);          // short mag
    g.line({150, 86}, {160, 102}, 5, kDark);
    g.line({296, 60}, {300, 86}, 6, pal::kSteel);  // bolt handle
    g.circle({302, 92}, 7, pal::kSteel);
    g.rect(470, 64, 612, 74, kDark);  // long barrel
    g.rect(612, 60, 640, 78, kMetal);
    g.line({440, 84}, {470, 150}, 6, kDark);  // bipod legs
    g.line({452, 84}, {500, 148}, 6, kDark);
    g.rect(226, 36, 240, 54, kDark);
    g.rect(300, 36, 314, 54, kDark);
    g.rect(196, 18, 350, 38, kDark);  // scope
    g.poly({{330, 10}, {390, 4}, {390, 48}, {330, 44}}, kDark);
    g.rect(176, 16, 200, 40, kDark);
    g.rect(262, 6, 280, 18, pal::kGunmetal);
    g.rect(386, 8, 390, 44, pal::kSky, false);
    return g.finish();
}

Picture rocketLauncher() {
    GunCanvas g(560.f, 160.f);
    g.poly({{478, 44}, {530, 54}, {560, 72}, {530, 90}, {478, 100}}, pal::kRed);  // warhead in the tube mouth
    g.rect(500, 66, 530, 78, pal::kOrange, false);
    g.poly({{0, 36}, {40, 44}, {40, 100}, {0, 108}}, pal::kOliveDark);  // rear flare
    g.rect(40, 44, 480, 100, pal::kOlive);                              // tube
    g.rect(440, 38, 488, 106, pal::kOliveDark);                         // front ring
    g.rect(120, 44, 140, 100, pal::kOliveDark, false);
    g.rect(320, 44, 336, 100, pal::kOliveDark, false);
    g.rect(200, 50, 300, 60, pal::kOrange, false);                    // hazard band
    g.poly({{200, 100}, {236, 100}, {226, 150}, {196, 150}}, kDark);  // grip
    g.rect(290, 100, 318, 134, kDark);                                // front grip
    g.rect(180, 16, 246, 44, kDark);                                  // sight box
    g.rect(236, 22, 246, 38, pal::kSky, false);
    return g.finish();
}

}  // namespace

Picture gunIconPicture(int index) {
    if (index < 0 || index > 3) {
        logWarning("art: no shop gun ", index, " (0 to 3); drawing gun ", std::clamp(index, 0, 3));
        // Moves -1 to 0 and 7 to 3, so the default case below only ever stands for gun 3.
        index = std::clamp(index, 0, 3);
    }
    switch (index) {
        case 0: return pistol();
        case 1: return smg();
        case 2: return assaultRifle();
        default: return battleRifle();
    }
}

Picture weaponIconPicture(WeaponIcon icon) {
    switch (icon) {
        case WeaponIcon::AssaultRifle: return woodRifle();
        case WeaponIcon::Sniper: return sniper();
        case WeaponIcon::Rocket: return rocketLauncher();
    }
    // Reached only by a value that is none of the enumerators. With no default case above,
    // compilers can warn when a new icon is not handled.
    return woodRifle();
}

}  // namespace sp
