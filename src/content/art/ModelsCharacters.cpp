// Enemy soldiers in three tiers and the player's first-person hands. Limbs are rigid parts posed
// for holding a rifle at the ready; the game swings them from their joints.
#include "content/art/ModelParts_internal.h"
#include "content/art/Palette.h"
#include "platform/engine/Log.h"

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

// outfitFor fills this by position, so the order of the fields matters. Tier 0 lists just the six
// colours and takes the defaults for the rest: no vest, helmet or armour, and a bulk of 1.
struct Outfit {
    vec4 shirt, pants, boots, gloves, gear, accent;
    bool vest = false, helmet = false, armour = false;
    float bulk = 1.f;  // widens torso and limbs for the heavy tier
};

Outfit outfitFor(int tier) {
    switch (tier) {
        case 0: return {rgb(0xC9B07A), pal::kOlive, pal::kWoodDark, pal::kSkin, pal::kOliveDark, pal::kRed};
        case 1:
            return {pal::kOlive, pal::kOliveDark, rgb(0x3A3328), rgb(0x3A3328), rgb(0x4E5A2C), pal::kSand, true, true};
        default:
            return {rgb(0x2E3338), rgb(0x25292E), rgb(0x16191C), rgb(0x16191C), pal::kGunmetal,
                    pal::kOrange,  true,          true,          true,          1.12f};
    }
}

// Shoulder, elbow and hand in the Spine's space, for the right and left arm holding the rifle.
struct ArmPose {
    vec3 shoulder, elbow, hand;
};
const ArmPose kRightArm{{0.25f, 0.47f, 0.f}, {0.27f, 0.2f, 0.06f}, {0.12f, 0.2f, 0.25f}};
const ArmPose kLeftArm{{-0.25f, 0.47f, 0.f}, {-0.22f, 0.26f, 0.24f}, {0.09f, 0.25f, 0.5f}};
// Same x and z as the right hand and 1 cm lower. The rifle is a child of the Spine, not of the
// hand, so swinging an arm leaves it where it is; move this together with the hand positions in
// both arm poses.
const vec3 kGunAt{0.12f, 0.19f, 0.25f};  // the right hand's grip, Spine space

ModelPart arm(const char* name, const ArmPose& pose, const Outfit& o) {
    MeshBuilder b;
    // Both points become relative to the shoulder, which is the part's origin, so rotating the
    // part swings the arm about that joint. For the right arm the elbow becomes (0.02, -0.27,
    // 0.06) and the hand (-0.13, -0.27, 0.25).
    const vec3 e = pose.elbow - pose.shoulder, h = pose.hand - pose.shoulder;
    const float t = 0.11f * o.bulk;
    b.sphere(t * 0.62f, vec3(0.f), o.shirt, 6, 4);  // shoulder cap
    beam(b, vec3(0.f), e, t, t, o.shirt);
    // The forearm stops 5 cm short of the hand's centre, half the glove's 10 cm depth, so the
    // sleeve does not run through the glove. Elbow and hand must differ, or normalize divides by
    // zero.
    beam(b, e, h - glm::normalize(h - e) * 0.05f, t * 0.9f, t * 0.9f, o.armour ? o.gear : o.shirt);
    b.box(vec3(0.08f, 0.09f, 0.1f), h, o.gloves);
    if (o.armour) b.box(vec3(0.16f, 0.1f, 0.17f), vec3(0.f, 0.03f, 0.f), o.gear);  // pauldron
    if (o.armour) b.box(vec3(0.165f, 0.025f, 0.175f), vec3(0.f, 0.09f, 0.f), o.accent);
    return part(name, finish(b), pose.shoulder);
}

ModelPart leg(const char* name, float side, const Outfit& o) {
    MeshBuilder b;
    const float w = 0.16f * o.bulk;
    b.box(vec3(w, 0.46f, w * 1.05f), vec3(0.f, -0.22f, 0.f), o.pants);          // thigh
    b.box(vec3(w * 0.85f, 0.42f, w * 0.92f), vec3(0.f, -0.63f, 0.f), o.pants);  // shin
    b.box(vec3(0.14f, 0.1f, 0.27f), vec3(0.f, -0.85f, 0.04f), o.boots);         // boot
    b.box(vec3(0.13f, 0.05f, 0.06f), vec3(0.f, -0.77f, 0.15f), o.boots);
    if (o.vest) b.box(vec3(w * 0.9f, 0.12f, 0.05f), vec3(0.f, -0.45f, w * 0.55f), o.gear);      // knee pad
    if (o.armour) b.box(vec3(w * 1.05f, 0.3f, 0.05f), vec3(0.f, -0.2f, w * 0.55f), o.gear);     // thigh plate
    if (!o.vest) b.box(vec3(0.06f, 0.12f, 0.1f), vec3(side * w * 0.55f, -0.25f, 0.f), o.gear);  // cargo pocket
    return part(name, finish(b), vec3(side * 0.1f, -0.05f, 0.f));
}

ModelPart head(const Outfit& o, int tier) {
    MeshBuilder b;
    b.cylinder(0.055f, 0.08f, vec3(0.f, 0.03f, 0.f), pal::kSkinDark, quat(1, 0, 0, 0), 6);  // neck
    b.box(vec3(0.2f, 0.24f, 0.22f), vec3(0.f, 0.17f, 0.01f), pal::kSkin);
    b.box(vec3(0.05f, 0.06f, 0.04f), vec3(0.f, 0.15f, 0.13f), pal::kSkinDark);                            // nose
    for (float x : {-0.05f, 0.05f}) b.box(vec3(0.04f, 0.025f, 0.01f), vec3(x, 0.2f, 0.122f), pal::kInk);  // eyes
    if (tier == 0) {
        // Cap and a red scarf.
        b.box(vec3(0.22f, 0.07f, 0.24f), vec3(0.f, 0.3f, 0.f), o.pants);
        b.box(vec3(0.2f, 0.015f, 0.1f), vec3(0.f, 0.275f, 0.16f), o.pants);
        b.box(vec3(0.24f, 0.07f, 0.24f), vec3(0.f, 0.04f, 0.f), o.accent);
    } else if (tier == 1) {
        b.add(mesh::sphere(0.15f, 10, 6), trsMatrix(vec3(0.f, 0.27f, 0.f), quat(1, 0, 0, 0), vec3(1.f, 0.75f, 1.05f)),
              o.gear);
        b.box(vec3(0.3f, 0.025f, 0.3f), vec3(0.f, 0.245f, 0.f), tone(o.gear, -0.2f));  // brim
        b.box(vec3(0.16f, 0.04f, 0.03f), vec3(0.f, 0.31f, 0.14f), o.accent);           // goggles on the helmet
    } else {
        // Closed helmet with a glowing visor slit.
        b.box(vec3(0.26f, 0.3f, 0.27f), vec3(0.f, 0.19f, 0.f), o.gear);
        b.box(vec3(0.2f, 0.04f, 0.02f), vec3(0.f, 0.2f, 0.14f), o.accent);
        b.box(vec3(0.2f, 0.08f, 0.04f), vec3(0.f, 0.09f, 0.13f), tone(o.gear, -0.3f));  // breather
        b.box(vec3(0.06f, 0.06f, 0.12f), vec3(0.16f, 0.2f, 0.f), tone(o.gear, -0.2f));  // radio
    }
    return part("Head", finish(b), vec3(0.f, 0.58f, 0.f));
}

ModelPart soldierRifle(const Outfit& o) {
    const vec4 metal = pal::kGunmetal, dark = pal::kGunmetalDark;
    // Armour is tested before the vest because the heavy outfit has both; the other way round its
    // rifle would get the olive furniture of tier 1.
    const vec4 furniture = o.armour ? dark : o.vest ? pal::kOliveDark : pal::kWood;
    MeshBuilder b;
    b.box(vec3(0.05f, 0.075f, 0.3f), vec3(0.f, 0.08f, 0.04f), metal);
    b.box(vec3(0.054f, 0.06f, 0.22f), vec3(0.f, 0.08f, 0.3f), furniture);
    b.cylinder(0.011f, 0.2f, vec3(0.f, 0.085f, 0.5f), dark, yToZ(), 6);
    b.box(vec3(0.04f, 0.1f, 0.22f), vec3(0.f, 0.07f, -0.22f), furniture);
    b.box(vec3(0.03f, 0.1f, 0.04f), vec3(0.f, -0.01f, -0.01f), dark, deg(14, 0, 0));
    b.box(vec3(0.026f, 0.15f, 0.05f), vec3(0.f, -0.03f, 0.13f), dark, deg(-12, 0, 0));
    b.box(vec3(0.03f, 0.03f, 0.08f), vec3(0.f, 0.135f, 0.06f), dark);
    ModelPart gun = part("Gun", finish(b), kGunAt);
    // On the barrel's axis and 1 cm past its end at z = 0.6, so whatever is placed here starts
    // clear of the metal.
    gun.children.push_back(empty("Muzzle", vec3(0.f, 0.085f, 0.61f)));
    return gun;
}

ModelPart torso(const Outfit& o, int tier) {
    MeshBuilder b;
    const float k = o.bulk;
    b.box(vec3(0.4f * k, 0.52f, 0.24f * k), vec3(0.f, 0.27f, 0.f), o.shirt);
    if (o.vest) {
        b.box(vec3(0.44f * k, 0.38f, 0.3f * k), vec3(0.f, 0.28f, 0.f), o.gear);
        for (float x : {-0.12f, 0.f, 0.12f})
            b.box(vec3(0.1f, 0.12f, 0.06f), vec3(x * k, 0.18f, 0.17f * k), tone(o.gear, -0.15f));  // pouches
        b.box(vec3(0.3f * k, 0.06f, 0.05f), vec3(0.f, 0.44f, 0.15f * k), o.accent);
    } else {
        b.box(vec3(0.08f, 0.44f, 0.02f), vec3(0.1f, 0.3f, 0.125f), tone(o.shirt, -0.25f));  // strap
        b.box(vec3(0.3f, 0.34f, 0.14f), vec3(0.f, 0.3f, -0.18f), o.gear);                   // backpack
    }
    if (o.armour) {
        b.box(vec3(0.46f * k, 0.2f, 0.33f * k), vec3(0.f, 0.42f, 0.f), tone(o.gear, -0.15f));  // collar plate
        b.box(vec3(0.36f, 0.3f, 0.16f), vec3(0.f, 0.3f, -0.22f), tone(o.gear, -0.2f));         // power pack
        b.box(vec3(0.05f, 0.05f, 0.02f), vec3(0.f, 0.3f, -0.305f), o.accent);
    }
    ModelPart spine = part("Spine", finish(b), vec3(0.f, 0.08f, 0.f));
    spine.children.push_back(head(o, tier));
    spine.children.push_back(arm("ArmL", kLeftArm, o));
    spine.children.push_back(arm("ArmR", kRightArm, o));
    spine.children.push_back(soldierRifle(o));
    return spine;
}

// Site workers: blue overalls under a hi-vis vest, a hard hat, arms at the sides and no weapon,
// so that at a glance they read as people at work, not as soldiers.
struct Worker {
    vec4 vest, hat;
    bool toolbox;
};

Worker workerFor(int variant) {
    switch (variant % 3) {
        case 0: return {pal::kOrange, pal::kAmber, true};
        case 1: return {rgb(0xC8E43A), pal::kPaper, false};  // lime
        default: return {pal::kOrange, pal::kPaper, false};
    }
}

const vec4 kOveralls = rgb(0x2F5D9E);
const vec4 kReflective = rgb(0xE4E8EA);

const ArmPose kHangingRight{{0.25f, 0.47f, 0.f}, {0.28f, 0.2f, 0.02f}, {0.29f, -0.05f, 0.05f}};
const ArmPose kHangingLeft{{-0.25f, 0.47f, 0.f}, {-0.28f, 0.2f, 0.02f}, {-0.29f, -0.05f, 0.05f}};

ModelPart workerHead(const Worker& w) {
    MeshBuilder b;
    b.cylinder(0.055f, 0.08f, vec3(0.f, 0.03f, 0.f), pal::kSkinDark, quat(1, 0, 0, 0), 6);  // neck
    b.box(vec3(0.2f, 0.24f, 0.22f), vec3(0.f, 0.17f, 0.01f), pal::kSkin);
    b.box(vec3(0.05f, 0.06f, 0.04f), vec3(0.f, 0.15f, 0.13f), pal::kSkinDark);  // nose
    for (float x : {-0.05f, 0.05f}) b.box(vec3(0.04f, 0.025f, 0.01f), vec3(x, 0.2f, 0.122f), pal::kInk);
    // Hard hat: a dome with a ridge and a peak.
    b.add(mesh::sphere(0.14f, 10, 6), trsMatrix(vec3(0.f, 0.28f, 0.f), quat(1, 0, 0, 0), vec3(1.f, 0.7f, 1.1f)), w.hat);
    b.box(vec3(0.26f, 0.02f, 0.3f), vec3(0.f, 0.255f, 0.03f), tone(w.hat, -0.1f));
    b.box(vec3(0.03f, 0.04f, 0.28f), vec3(0.f, 0.365f, 0.f), tone(w.hat, -0.15f));
    return part("Head", finish(b), vec3(0.f, 0.58f, 0.f));
}

ModelPart workerTorso(const Worker& w) {
    const Outfit sleeves{kOveralls, kOveralls, rgb(0x5A3A22), rgb(0xE0C040), kOveralls, kReflective};
    MeshBuilder b;
    b.box(vec3(0.4f, 0.52f, 0.24f), vec3(0.f, 0.27f, 0.f), kOveralls);
    b.box(vec3(0.43f, 0.42f, 0.28f), vec3(0.f, 0.3f, 0.f), w.vest);  // the vest, open at the collar
    for (float y : {0.2f, 0.36f}) b.box(vec3(0.44f, 0.035f, 0.29f), vec3(0.f, y, 0.f), kReflective);
    for (float x : {-0.1f, 0.1f}) b.box(vec3(0.035f, 0.4f, 0.02f), vec3(x, 0.3f, 0.145f), kReflective);
    b.box(vec3(0.42f, 0.06f, 0.27f), vec3(0.f, 0.04f, 0.f), rgb(0x3A2A1C));   // tool belt
    b.box(vec3(0.08f, 0.1f, 0.06f), vec3(0.17f, 0.f, 0.11f), rgb(0x3A2A1C));  // its pouch
    ModelPart spine = part("Spine", finish(b), vec3(0.f, 0.08f, 0.f));
    spine.children.push_back(workerHead(w));
    spine.children.push_back(arm("ArmL", kHangingLeft, sleeves));
    ModelPart right = arm("ArmR", kHangingRight, sleeves);
    if (w.toolbox) {
        MeshBuilder box;
        box.box(vec3(0.36f, 0.16f, 0.14f), vec3(0.f, -0.12f, 0.f), pal::kRed);
        box.box(vec3(0.2f, 0.03f, 0.03f), vec3(0.f, -0.02f, 0.f), pal::kGunmetalDark);  // handle
        right.children.push_back(part("Toolbox", finish(box), kHangingRight.hand - kHangingRight.shoulder));
    }
    spine.children.push_back(std::move(right));
    return spine;
}

}  // namespace

ModelPart workerModel(int variant) {
    const Worker w = workerFor(variant < 0 ? -variant : variant);
    const Outfit legs{kOveralls, kOveralls, rgb(0x5A3A22), pal::kSkin, tone(kOveralls, -0.25f), kReflective};
    MeshBuilder b;
    b.box(vec3(0.36f, 0.18f, 0.22f), vec3(0.f), kOveralls);
    ModelPart hips = part("Hips", finish(b), vec3(0.f, 0.95f, 0.f));
    hips.children.push_back(leg("LegL", -1.f, legs));
    hips.children.push_back(leg("LegR", 1.f, legs));
    hips.children.push_back(workerTorso(w));
    return hips;
}

ModelPart soldierModel(int tier) {
    if (tier < 0 || tier > 2) {
        logWarning("art: no soldier tier ", tier, " (0 to 2); using tier ", std::clamp(tier, 0, 2));
        tier = std::clamp(tier, 0, 2);
    }
    const Outfit o = outfitFor(tier);
    MeshBuilder b;
    b.box(vec3(0.36f * o.bulk, 0.18f, 0.22f * o.bulk), vec3(0.f), o.pants);
    // The belt covers y = 0.045 to 0.095 and so hides the seam at 0.09, where the hip block ends
    // and the torso begins.
    b.box(vec3(0.38f * o.bulk, 0.05f, 0.24f * o.bulk), vec3(0.f, 0.07f, 0.f), o.armour ? o.accent : pal::kWoodDark);
    if (o.vest) b.box(vec3(0.12f, 0.1f, 0.06f), vec3(0.15f * o.bulk, 0.f, 0.1f), o.gear);  // holster
    ModelPart hips = part("Hips", finish(b), vec3(0.f, 0.95f, 0.f));
    hips.children.push_back(leg("LegL", -1.f, o));
    hips.children.push_back(leg("LegR", 1.f, o));
    hips.children.push_back(torso(o, tier));
    return hips;
}

ModelPart playerArmsModel() {
    const vec4 sleeve = pal::kOlive, glove = rgb(0x2F2A24);
    // Here the part's origin is the hand, not the shoulder as in the soldiers' arms, and elbow is
    // relative to it. Moving a hand to another hold on the gun therefore takes its sleeve along.
    auto arm = [&](const char* name, const vec3& at, const vec3& elbow) {
        MeshBuilder b;
        b.box(vec3(0.07f, 0.09f, 0.1f), vec3(0.f), glove);
        b.box(vec3(0.024f, 0.025f, 0.06f), vec3(-0.03f, 0.03f, 0.04f), glove);  // thumb over the grip
        beam(b, vec3(0.f, 0.f, -0.04f), elbow, 0.075f, 0.075f, sleeve);
        // Covers 30 to 55 percent of the way to the elbow and is 1 cm thicker than the sleeve, so
        // it wraps round it instead of vanishing inside.
        beam(b, elbow * 0.3f, elbow * 0.55f, 0.085f, 0.085f, tone(sleeve, -0.2f));  // cuff
        return part(name, finish(b), at);
    };
    ModelPart root = empty("Arms", vec3(0.f));
    root.children.push_back(arm("HandR", vec3(0.f), vec3(0.08f, -0.22f, -0.4f)));
    root.children.push_back(arm("HandL", vec3(-0.01f, 0.04f, 0.3f), vec3(-0.22f, -0.26f, -0.55f)));
    return root;
}

}  // namespace sp
