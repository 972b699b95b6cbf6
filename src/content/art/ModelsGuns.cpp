// Weapons, grip at the origin and muzzle along +Z. Each shop gun adds something the one before
// lacks: a stock, an optic, a longer barrel, a muzzle brake and a scope.
#include "content/art/ModelParts_internal.h"
#include "content/art/Palette.h"
#include "platform/engine/Log.h"

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

const vec4 kMetal = pal::kGunmetal, kDark = pal::kGunmetalDark, kSteel = pal::kSteel;

// A pistol grip leaning back, top at the receiver's underside.
void grip(MeshBuilder& b, float height, float depth, const vec4& c, float leanDeg = 14.f) {
    // The centre drops by half the height, so before the lean the top is at y = 0.035 for any
    // height: 0.1 gives a centre of -0.015, 0.11 gives -0.02. A positive angle about X takes the
    // top towards +Z and the bottom back towards the shooter.
    b.box(vec3(0.03f, height, depth), vec3(0.f, -height * 0.5f + 0.035f, -0.01f), c, deg(leanDeg, 0, 0));
}

// z0 is the rear end, z1 the front and y the level of the bottom bar. Only the front gets a post,
// since the grip closes the rear. The trigger hangs 2.2 cm ahead of z0, so the guard has to be
// longer than that; the pistol's runs from 0.015 to 0.06.
void triggerGuard(MeshBuilder& b, float z0, float z1, float y) {
    b.box(vec3(0.008f, 0.006f, z1 - z0), vec3(0.f, y, (z0 + z1) * 0.5f), kDark);
    b.box(vec3(0.008f, 0.03f, 0.006f), vec3(0.f, y + 0.015f, z1), kDark);
    b.box(vec3(0.004f, 0.022f, 0.006f), vec3(0.f, y + 0.02f, z0 + 0.022f), kSteel, deg(-15, 0, 0));
}

ModelPart magazine(MeshBuilder& b, const vec3& at, const quat& rot) { return part("Magazine", finish(b), at, rot); }

ModelPart pistol() {
    MeshBuilder body;
    body.box(vec3(0.03f, 0.034f, 0.19f), vec3(0.f, 0.078f, 0.06f), kSteel);                 // slide
    body.box(vec3(0.031f, 0.012f, 0.035f), vec3(0.f, 0.08f, -0.01f), tone(kSteel, -0.3f));  // serrations band
    body.box(vec3(0.006f, 0.008f, 0.008f), vec3(0.f, 0.099f, 0.145f), kDark);               // front sight
    body.box(vec3(0.02f, 0.008f, 0.008f), vec3(0.f, 0.099f, -0.025f), kDark);               // rear sight
    body.box(vec3(0.028f, 0.024f, 0.15f), vec3(0.f, 0.05f, 0.065f), kDark);                 // frame
    body.cylinder(0.007f, 0.01f, vec3(0.f, 0.078f, 0.158f), kDark, yToZ(), 8);              // barrel crown
    grip(body, 0.1f, 0.045f, kDark, 16.f);
    triggerGuard(body, 0.015f, 0.06f, 0.012f);
    MeshBuilder mag;
    mag.box(vec3(0.024f, 0.09f, 0.036f), vec3(0.f), kMetal);
    mag.box(vec3(0.03f, 0.01f, 0.046f), vec3(0.f, -0.047f, -0.002f), kDark);
    ModelPart root = part("Pistol", finish(body));
    root.children.push_back(magazine(mag, vec3(0.f, -0.02f, -0.016f), deg(16, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.078f, 0.165f)));
    root.children.push_back(empty("Sight", vec3(0.f, 0.103f, 0.f)));  // over the tops of the sights
    return root;
}

ModelPart smg() {
    MeshBuilder body;
    body.box(vec3(0.045f, 0.07f, 0.3f), vec3(0.f, 0.075f, 0.1f), kMetal);                 // receiver
    body.box(vec3(0.026f, 0.012f, 0.22f), vec3(0.f, 0.116f, 0.09f), kDark);               // rail
    body.box(vec3(0.006f, 0.02f, 0.01f), vec3(0.f, 0.13f, 0.22f), kDark);                 // front sight
    body.box(vec3(0.022f, 0.018f, 0.012f), vec3(0.f, 0.13f, -0.02f), kDark);              // rear sight
    body.cylinder(0.021f, 0.1f, vec3(0.f, 0.078f, 0.3f), kDark, yToZ(), 8);               // shroud
    body.cylinder(0.014f, 0.03f, vec3(0.f, 0.078f, 0.365f), kMetal, yToZ(), 8);           // muzzle
    beam(body, vec3(0.f, 0.1f, -0.05f), vec3(0.f, 0.1f, -0.24f), 0.012f, 0.012f, kDark);  // wire stock
    beam(body, vec3(0.f, 0.05f, -0.05f), vec3(0.f, 0.06f, -0.24f), 0.012f, 0.012f, kDark);
    body.box(vec3(0.045f, 0.11f, 0.02f), vec3(0.f, 0.07f, -0.25f), pal::kOrange);         // butt pad
    body.box(vec3(0.046f, 0.03f, 0.03f), vec3(0.f, 0.09f, -0.035f), pal::kOrange);        // sling loop block
    body.box(vec3(0.03f, 0.07f, 0.032f), vec3(0.f, 0.01f, 0.23f), kDark, deg(-8, 0, 0));  // foregrip
    grip(body, 0.1f, 0.04f, kDark, 12.f);
    triggerGuard(body, 0.015f, 0.065f, 0.02f);
    MeshBuilder mag;
    mag.box(vec3(0.026f, 0.17f, 0.038f), vec3(0.f), kMetal);
    mag.box(vec3(0.032f, 0.012f, 0.046f), vec3(0.f, -0.09f, 0.f), pal::kOrange);
    ModelPart root = part("SMG", finish(body));
    root.children.push_back(magazine(mag, vec3(0.f, -0.03f, 0.11f), deg(-4, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.078f, 0.385f)));
    root.children.push_back(empty("Sight", vec3(0.f, 0.14f, 0.f)));
    return root;
}

ModelPart rifle() {
    const vec4 olive = pal::kOlive, oliveDark = pal::kOliveDark;
    MeshBuilder body;
    body.box(vec3(0.05f, 0.075f, 0.28f), vec3(0.f, 0.085f, 0.04f), kMetal);    // receiver
    body.box(vec3(0.028f, 0.012f, 0.3f), vec3(0.f, 0.128f, 0.06f), kDark);     // top rail
    body.cylinder(0.034f, 0.22f, vec3(0.f, 0.088f, 0.29f), olive, yToZ(), 8);  // handguard
    for (float z : {0.22f, 0.29f, 0.36f}) body.box(vec3(0.07f, 0.012f, 0.03f), vec3(0.f, 0.088f, z), oliveDark);
    body.cylinder(0.011f, 0.14f, vec3(0.f, 0.088f, 0.47f), kDark, yToZ(), 8);    // barrel
    body.cylinder(0.018f, 0.045f, vec3(0.f, 0.088f, 0.56f), kMetal, yToZ(), 8);  // flash hider
    body.box(vec3(0.008f, 0.05f, 0.012f), vec3(0.f, 0.12f, 0.42f), kDark);       // front sight post
    // Red dot sight on the rail.
    body.box(vec3(0.036f, 0.04f, 0.07f), vec3(0.f, 0.155f, 0.05f), kDark);
    body.box(vec3(0.028f, 0.026f, 0.004f), vec3(0.f, 0.16f, 0.087f), pal::kRed);
    // Stock.
    body.box(vec3(0.04f, 0.05f, 0.12f), vec3(0.f, 0.09f, -0.16f), oliveDark);
    body.box(vec3(0.042f, 0.12f, 0.12f), vec3(0.f, 0.07f, -0.26f), olive, deg(-6, 0, 0));
    body.box(vec3(0.044f, 0.13f, 0.016f), vec3(0.f, 0.066f, -0.325f), kDark);
    grip(body, 0.11f, 0.042f, oliveDark, 14.f);
    triggerGuard(body, 0.02f, 0.07f, 0.022f);
    MeshBuilder mag;
    mag.box(vec3(0.026f, 0.1f, 0.05f), vec3(0.f), kDark);
    mag.box(vec3(0.026f, 0.09f, 0.05f), vec3(0.f, -0.085f, 0.02f), kDark, deg(-22, 0, 0));
    ModelPart root = part("AssaultRifle", finish(body));
    root.children.push_back(magazine(mag, vec3(0.f, -0.02f, 0.12f), deg(-8, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.088f, 0.585f)));
    root.children.push_back(empty("Sight", vec3(0.f, 0.16f, 0.f)));  // the red dot
    return root;
}

ModelPart battleRifle() {
    const vec4 tan = pal::kSand, tanDark = pal::kSandDark, scope = pal::kOliveDark;
    MeshBuilder body;
    body.box(vec3(0.055f, 0.08f, 0.34f), vec3(0.f, 0.085f, 0.05f), tanDark);  // receiver
    body.box(vec3(0.03f, 0.012f, 0.42f), vec3(0.f, 0.131f, 0.12f), kDark);    // long rail
    body.box(vec3(0.06f, 0.07f, 0.3f), vec3(0.f, 0.088f, 0.37f), tan);        // handguard
    for (float z : {0.28f, 0.34f, 0.4f, 0.46f}) body.box(vec3(0.062f, 0.02f, 0.03f), vec3(0.f, 0.088f, z), tanDark);
    body.cylinder(0.012f, 0.17f, vec3(0.f, 0.09f, 0.605f), kDark, yToZ(), 8);  // barrel
    body.box(vec3(0.05f, 0.05f, 0.07f), vec3(0.f, 0.09f, 0.72f), kMetal);      // muzzle brake
    for (float x : {-0.026f, 0.026f}) body.box(vec3(0.004f, 0.03f, 0.05f), vec3(x, 0.09f, 0.72f), kDark);
    // Scope with rings, bells and glass.
    body.cylinder(0.02f, 0.24f, vec3(0.f, 0.175f, 0.1f), scope, yToZ(), 12);
    frustum(body, 0.022f, 0.032f, 0.07f, vec3(0.f, 0.175f, 0.25f), scope, yToZ(), 12);
    frustum(body, 0.026f, 0.02f, 0.06f, vec3(0.f, 0.175f, -0.05f), scope, yToZ(), 12);
    body.cylinder(0.027f, 0.004f, vec3(0.f, 0.175f, 0.287f), pal::kSky, yToZ(), 12);
    body.box(vec3(0.016f, 0.02f, 0.02f), vec3(0.f, 0.2f, 0.1f), kDark);  // turret
    for (float z : {0.03f, 0.17f}) body.box(vec3(0.03f, 0.03f, 0.02f), vec3(0.f, 0.148f, z), kDark);
    // Stock with cheek riser.
    body.box(vec3(0.045f, 0.06f, 0.14f), vec3(0.f, 0.09f, -0.19f), tanDark);
    body.box(vec3(0.046f, 0.14f, 0.14f), vec3(0.f, 0.07f, -0.3f), tan, deg(-5, 0, 0));
    body.box(vec3(0.04f, 0.03f, 0.12f), vec3(0.f, 0.15f, -0.26f), tanDark);
    body.box(vec3(0.048f, 0.15f, 0.018f), vec3(0.f, 0.066f, -0.375f), kDark);
    // Folded bipod under the handguard.
    for (float x : {-0.02f, 0.02f}) beam(body, vec3(x, 0.045f, 0.5f), vec3(x, 0.04f, 0.3f), 0.01f, 0.01f, kDark);
    body.box(vec3(0.056f, 0.016f, 0.02f), vec3(0.f, 0.05f, 0.5f), kMetal);
    grip(body, 0.11f, 0.044f, tanDark, 14.f);
    triggerGuard(body, 0.02f, 0.075f, 0.022f);
    MeshBuilder mag;
    mag.box(vec3(0.03f, 0.13f, 0.06f), vec3(0.f), kDark);
    mag.box(vec3(0.034f, 0.012f, 0.066f), vec3(0.f, -0.068f, 0.f), pal::kOrange);
    ModelPart root = part("BattleRifle", finish(body));
    root.children.push_back(magazine(mag, vec3(0.f, -0.03f, 0.14f), deg(-3, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.09f, 0.76f)));
    root.children.push_back(empty("Sight", vec3(0.f, 0.175f, 0.f)));  // the scope's axis
    return root;
}

}  // namespace

ModelPart gunModel(int index) {
    if (index < 0 || index > 3) {
        // Logged before index is overwritten, so the message holds both the number asked for and
        // the one used: -2 reports gun 0, 9 reports gun 3.
        logWarning("art: no shop gun ", index, " (0 to 3); using gun ", std::clamp(index, 0, 3));
        index = std::clamp(index, 0, 3);
    }
    switch (index) {
        case 0: return pistol();
        case 1: return smg();
        case 2: return rifle();
        // Only 3 gets here after the clamp; as the default it also leaves no path without a return
        // value.
        default: return battleRifle();
    }
}

ModelPart assaultRifleModel() {
    const vec4 wood = pal::kWood, woodDark = pal::kWoodDark;
    MeshBuilder body;
    body.box(vec3(0.05f, 0.07f, 0.3f), vec3(0.f, 0.085f, 0.05f), kMetal);                 // receiver
    body.box(vec3(0.046f, 0.022f, 0.26f), vec3(0.f, 0.13f, 0.04f), kDark);                // dust cover
    body.box(vec3(0.056f, 0.06f, 0.2f), vec3(0.f, 0.08f, 0.3f), wood);                    // lower handguard
    body.box(vec3(0.044f, 0.026f, 0.16f), vec3(0.f, 0.122f, 0.28f), woodDark);            // upper handguard
    body.cylinder(0.011f, 0.2f, vec3(0.f, 0.09f, 0.5f), kDark, yToZ(), 8);                // barrel
    body.cylinder(0.007f, 0.2f, vec3(0.f, 0.122f, 0.44f), kDark, yToZ(), 6);              // gas tube
    body.box(vec3(0.01f, 0.05f, 0.015f), vec3(0.f, 0.12f, 0.56f), kDark);                 // front sight
    body.cylinder(0.016f, 0.04f, vec3(0.f, 0.09f, 0.61f), kMetal, yToZ(), 8);             // muzzle brake
    body.box(vec3(0.04f, 0.055f, 0.12f), vec3(0.f, 0.085f, -0.16f), wood, deg(4, 0, 0));  // stock
    body.box(vec3(0.042f, 0.12f, 0.14f), vec3(0.f, 0.06f, -0.27f), wood, deg(-8, 0, 0));
    body.box(vec3(0.044f, 0.13f, 0.014f), vec3(0.f, 0.055f, -0.345f), woodDark);
    grip(body, 0.1f, 0.04f, woodDark, 16.f);
    triggerGuard(body, 0.02f, 0.07f, 0.024f);
    MeshBuilder mag;
    mag.box(vec3(0.026f, 0.09f, 0.05f), vec3(0.f), pal::kCopper);
    mag.box(vec3(0.026f, 0.09f, 0.05f), vec3(0.f, -0.08f, 0.025f), pal::kCopper, deg(-28, 0, 0));
    ModelPart root = part("Rifle", finish(body));
    root.children.push_back(magazine(mag, vec3(0.f, -0.02f, 0.13f), deg(-6, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.09f, 0.635f)));
    return root;
}

ModelPart sniperRifleModel() {
    const vec4 olive = pal::kOlive, oliveDark = pal::kOliveDark;
    MeshBuilder body;
    body.box(vec3(0.05f, 0.06f, 0.3f), vec3(0.f, 0.08f, 0.03f), kMetal);         // action
    body.box(vec3(0.058f, 0.05f, 0.3f), vec3(0.f, 0.06f, 0.32f), olive);         // fore-end
    body.cylinder(0.012f, 0.52f, vec3(0.f, 0.09f, 0.62f), kDark, yToZ(), 8);     // long barrel
    body.cylinder(0.018f, 0.06f, vec3(0.f, 0.09f, 0.9f), kMetal, yToZ(), 8);     // suppressor-ish brake
    body.cylinder(0.01f, 0.05f, vec3(0.034f, 0.1f, -0.06f), kSteel, yToX(), 6);  // bolt handle
    body.sphere(0.013f, vec3(0.06f, 0.1f, -0.06f), kSteel, 6, 4);
    // Thumbhole stock.
    body.box(vec3(0.044f, 0.07f, 0.2f), vec3(0.f, 0.07f, -0.2f), olive);
    body.box(vec3(0.046f, 0.15f, 0.12f), vec3(0.f, 0.04f, -0.33f), olive);
    body.box(vec3(0.04f, 0.03f, 0.14f), vec3(0.f, 0.125f, -0.28f), oliveDark);
    body.box(vec3(0.048f, 0.16f, 0.016f), vec3(0.f, 0.04f, -0.395f), kDark);
    // Bipod legs splayed forward.
    for (float x : {-0.03f, 0.03f}) beam(body, vec3(x, 0.04f, 0.44f), vec3(x * 3.f, -0.16f, 0.5f), 0.012f, 0.012f, kDark);
    grip(body, 0.1f, 0.042f, oliveDark, 18.f);
    triggerGuard(body, 0.02f, 0.07f, 0.022f);
    MeshBuilder scope;
    scope.cylinder(0.022f, 0.3f, vec3(0.f), kDark, yToZ(), 12);
    frustum(scope, 0.024f, 0.04f, 0.09f, vec3(0.f, 0.f, 0.19f), kDark, yToZ(), 12);
    frustum(scope, 0.03f, 0.022f, 0.07f, vec3(0.f, 0.f, -0.18f), kDark, yToZ(), 12);
    scope.cylinder(0.036f, 0.004f, vec3(0.f, 0.f, 0.236f), pal::kSky, yToZ(), 12);
    scope.box(vec3(0.02f, 0.026f, 0.026f), vec3(0.f, 0.03f, 0.f), kMetal);
    scope.box(vec3(0.026f, 0.02f, 0.026f), vec3(0.03f, 0.f, 0.f), kMetal);
    for (float z : {-0.07f, 0.08f}) scope.box(vec3(0.032f, 0.05f, 0.022f), vec3(0.f, -0.04f, z), kDark);
    MeshBuilder mag;
    mag.box(vec3(0.03f, 0.07f, 0.07f), vec3(0.f), kDark);
    ModelPart root = part("SniperRifle", finish(body));
    root.children.push_back(part("Scope", finish(scope), vec3(0.f, 0.175f, 0.03f)));
    root.children.push_back(magazine(mag, vec3(0.f, 0.02f, 0.1f), quat(1, 0, 0, 0)));
    root.children.push_back(empty("Muzzle", vec3(0.f, 0.09f, 0.935f)));
    return root;
}

ModelPart rocketLauncherModel() {
    const vec4 olive = pal::kOlive, oliveDark = pal::kOliveDark;
    const float axis = 0.1f;
    MeshBuilder body;
    body.cylinder(0.055f, 1.0f, vec3(0.f, axis, 0.05f), olive, yToZ(), 12);               // tube
    frustum(body, 0.085f, 0.058f, 0.14f, vec3(0.f, axis, -0.5f), oliveDark, yToZ(), 12);  // rear flare
    body.cylinder(0.066f, 0.08f, vec3(0.f, axis, 0.52f), oliveDark, yToZ(), 12);          // front ring
    body.cylinder(0.058f, 0.05f, vec3(0.f, axis, -0.15f), oliveDark, yToZ(), 12);
    body.cylinder(0.0565f, 0.12f, vec3(0.f, axis, 0.2f), pal::kOrange, yToZ(), 12);  // hazard band
    body.box(vec3(0.04f, 0.05f, 0.12f), vec3(-0.05f, axis + 0.07f, 0.12f), kDark);   // sight box
    body.box(vec3(0.03f, 0.03f, 0.004f), vec3(-0.05f, axis + 0.075f, 0.182f), pal::kSky);
    body.box(vec3(0.034f, 0.07f, 0.04f), vec3(0.f, axis - 0.08f, 0.28f), kDark);       // front grip
    body.box(vec3(0.05f, 0.03f, 0.22f), vec3(0.f, axis - 0.065f, -0.05f), oliveDark);  // shoulder pad
    grip(body, 0.1f, 0.042f, kDark, 12.f);
    triggerGuard(body, 0.02f, 0.07f, 0.02f);
    ModelPart root = part("RocketLauncher", finish(body));
    root.children.push_back(empty("RocketMount", vec3(0.f, axis, 0.3f)));
    root.children.push_back(empty("Muzzle", vec3(0.f, axis, 0.57f)));
    root.children.push_back(empty("Backblast", vec3(0.f, axis, -0.58f)));
    return root;
}

ModelPart rocketModel() {
    MeshBuilder b;
    b.cylinder(0.025f, 0.3f, vec3(0.f, 0.f, -0.1f), pal::kOliveDark, yToZ(), 8);       // motor
    // The sections meet end to end along Z: motor to 0.05, neck to 0.11, warhead to 0.19, nose to
    // 0.31. The neck's radii, 0.025 and 0.045, match its neighbours, so changing one length or
    // radius shifts the rest.
    frustum(b, 0.025f, 0.045f, 0.06f, vec3(0.f, 0.f, 0.08f), pal::kSteel, yToZ(), 8);  // neck
    b.cylinder(0.045f, 0.08f, vec3(0.f, 0.f, 0.15f), pal::kRed, yToZ(), 8);            // warhead
    frustum(b, 0.045f, 0.004f, 0.12f, vec3(0.f, 0.f, 0.25f), pal::kRed, yToZ(), 8);
    b.cylinder(0.0455f, 0.015f, vec3(0.f, 0.f, 0.13f), pal::kOrange, yToZ(), 8);
    for (int i = 0; i < 4; ++i) {
        // Fins at 45, 135, 225 and 315 degrees. The same spin turns both the offset and the box,
        // which keeps each fin pointing outwards; the shift to the tail is along the spin axis, so
        // it can be added afterwards. The inner edge at 0.02 is sunk into the 0.025 motor.
        const quat spin = glm::angleAxis(glm::radians(45.f + 90.f * i), kForward);
        b.box(vec3(0.004f, 0.05f, 0.07f), spin * vec3(0.f, 0.045f, 0.f) + vec3(0.f, 0.f, -0.22f), pal::kOliveDark, spin);
    }
    ModelPart root = part("Rocket", finish(b));
    root.children.push_back(empty("Exhaust", vec3(0.f, 0.f, -0.26f)));
    return root;
}

ModelPart grenadeModel() {
    MeshBuilder b;
    b.add(mesh::sphere(0.034f, 10, 7), trsMatrix(vec3(0.f, -0.01f, 0.f), quat(1, 0, 0, 0), vec3(1.f, 1.2f, 1.f)),
          pal::kOlive);
    for (float y : {-0.025f, 0.005f})
        b.cylinder(0.0345f, 0.006f, vec3(0.f, y, 0.f), pal::kOliveDark, quat(1, 0, 0, 0), 10);
    b.cylinder(0.012f, 0.018f, vec3(0.f, 0.038f, 0.f), pal::kSteel, quat(1, 0, 0, 0), 8);      // fuse
    beam(b, vec3(0.f, 0.046f, 0.006f), vec3(0.f, 0.04f, 0.03f), 0.014f, 0.004f, pal::kSteel);  // spoon
    beam(b, vec3(0.f, 0.04f, 0.03f), vec3(0.f, -0.01f, 0.038f), 0.012f, 0.004f, pal::kSteel);
    // Pull ring: a square of thin bars is plenty at this size.
    for (int i = 0; i < 6; ++i) {
        const float a0 = glm::radians(60.f * i), a1 = glm::radians(60.f * (i + 1));
        const vec3 c(0.f, 0.04f, -0.025f);
        beam(b, c + vec3(0.f, std::sin(a0), std::cos(a0)) * 0.012f, c + vec3(0.f, std::sin(a1), std::cos(a1)) * 0.012f,
             0.003f, 0.003f, pal::kSteelLight);
    }
    return part("Grenade", finish(b));
}

}  // namespace sp
