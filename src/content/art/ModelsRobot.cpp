// The boss walker and its wreck, built by one routine so both share every part name and pivot.
#include "content/art/ModelParts_internal.h"
#include "content/art/Palette.h"

#include <cmath>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

struct Look {
    vec4 hull, plate, joint, dark, accent, glow;
    bool wreck = false;
};

const Look kLive{pal::kOlive, pal::kOliveDark, pal::kGunmetal, pal::kGunmetalDark, pal::kOrange, rgb(0xFF5A2A)};
const Look kWreck{rgb(0x4D463E), rgb(0x3A342E), rgb(0x3C3A38), rgb(0x1E1B19), rgb(0x8A4A22), rgb(0x221F1C), true};

// Wrecks get dented: every piece knocked a little off true, deterministically.
class Kit {
public:
    explicit Kit(const Look& look) : look_(look) {}

    void box(MeshBuilder& b, const vec3& size, const vec3& at, const vec4& c, const quat& rot = quat(1, 0, 0, 0)) {
        b.box(size * dentScale(), at + dentOffset(size), scorch(c), rot * dentTilt());
    }
    void cyl(MeshBuilder& b, float r, float h, const vec3& at, const vec4& c, const quat& rot, int seg = 10) {
        b.cylinder(r, h, at + dentOffset(vec3(r)), scorch(c), rot * dentTilt(), seg);
    }
    const Look& look() const { return look_; }

private:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
    }
    vec3 dentOffset(const vec3& size) {
        if (!look_.wreck) return vec3(0.f);
        return vec3(next(), next(), next()) * glm::min(size, vec3(0.4f)) * 0.08f;
    }
    quat dentTilt() { return look_.wreck ? deg(next() * 6.f, next() * 6.f, next() * 6.f) : quat(1, 0, 0, 0); }
    float dentScale() { return look_.wreck ? 0.97f + 0.03f * next() : 1.f; }
    vec4 scorch(const vec4& c) { return look_.wreck ? tone(c, -0.2f * (next() * 0.5f + 0.5f)) : c; }

    Look look_;
    uint32_t state_ = 12345u;
};

// Hip at the part origin; the knee points backwards, bird-like, so the walker reads at a glance.
ModelPart leg(Kit& k, const char* name, const char* footName, float side) {
    const Look& L = k.look();
    MeshBuilder b;
    const vec3 knee(0.f, -1.15f, -0.45f), ankle(0.f, -2.2f, 0.15f);
    k.cyl(b, 0.38f, 0.5f, vec3(0.f), L.joint, yToX());  // hip joint
    const vec3 thighMid = knee * 0.5f;
    k.box(b, vec3(0.46f, glm::length(knee) + 0.2f, 0.55f), thighMid, L.hull, yTo(knee));
    k.box(b, vec3(0.5f, 0.7f, 0.12f), thighMid + vec3(0.f, 0.f, 0.3f), L.plate, yTo(knee));  // thigh armour, front
    k.box(b, vec3(0.12f, 0.5f, 0.3f), thighMid + vec3(side * 0.27f, 0.f, 0.f), L.accent, yTo(knee));
    k.cyl(b, 0.3f, 0.56f, knee, L.joint, yToX());
    // Twin pistons along the shin.
    const vec3 shin = ankle - knee;
    k.box(b, vec3(0.36f, glm::length(shin), 0.4f), knee + shin * 0.5f, L.hull, yTo(shin));
    for (float x : {-0.22f, 0.22f}) {
        const vec3 a = knee + vec3(x, -0.1f, 0.1f), c = ankle + vec3(x, 0.25f, -0.05f);
        k.box(b, vec3(0.08f, glm::length(c - a), 0.08f), (a + c) * 0.5f, L.dark, yTo(c - a));
    }
    ModelPart legPart = part(name, finish(b), vec3(side * 0.95f, 2.5f, 0.f));
    MeshBuilder f;
    k.cyl(f, 0.22f, 0.44f, vec3(0.f), L.joint, yToX());
    k.box(f, vec3(0.8f, 0.26f, 1.3f), vec3(0.f, -0.17f, 0.2f), L.plate);
    f.add(mesh::wedge(vec3(0.76f, 0.2f, 0.4f)), trsMatrix(vec3(0.f, -0.2f, 1.05f), deg(0, 180, 0)), L.plate);  // toe
    k.box(f, vec3(0.5f, 0.2f, 0.4f), vec3(0.f, -0.2f, -0.6f), L.dark);  // heel spur
    k.box(f, vec3(0.82f, 0.05f, 0.2f), vec3(0.f, -0.03f, 0.6f), L.accent);
    legPart.children.push_back(part(footName, finish(f), ankle));
    return legPart;
}

// The cannons sit well out on the shoulders; toed in, their lines meet on the turret's aim this far
// ahead, about where the robot stands to fight. Parallel, every shot would pass beside its target.
constexpr float kConvergence = 15.f;  // metres from the turret's pivot

vec3 gunPivot(float side) { return vec3(side * 1.35f, 0.35f, 0.55f); }
quat gunAim(float side) { return lookRotation(vec3(0.f, 0.f, kConvergence) - gunPivot(side), kUp); }

ModelPart gun(Kit& k, const char* name, float side) {
    const Look& L = k.look();
    MeshBuilder b;
    // A rotary cannon: housing, six barrels round the spin axis (Z), a muzzle collar.
    k.cyl(b, 0.24f, 0.55f, vec3(0.f, 0.f, 0.2f), L.joint, yToZ(), 10);
    k.cyl(b, 0.27f, 0.08f, vec3(0.f, 0.f, -0.05f), L.accent, yToZ(), 10);
    const float length = L.wreck ? 1.1f : 1.55f;  // the wreck's barrels are blown short
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.f * i);
        const vec3 at(std::cos(a) * 0.13f, std::sin(a) * 0.13f, 0.4f + length * 0.5f);
        k.cyl(b, 0.045f, length, at, L.dark, yToZ(), 6);
    }
    k.cyl(b, 0.2f, 0.1f, vec3(0.f, 0.f, 0.4f + length - 0.15f), L.joint, yToZ(), 10);
    return part(name, finish(b), gunPivot(side), gunAim(side));
}

ModelPart muzzle(const char* name, float side, float length) {
    ModelPart m = empty(name, gunPivot(side) + gunAim(side) * vec3(0.f, 0.f, 0.4f + length));
    m.rotation = gunAim(side);
    return m;
}

ModelPart turret(Kit& k) {
    const Look& L = k.look();
    MeshBuilder b;
    k.cyl(b, 0.8f, 0.3f, vec3(0.f, 0.1f, 0.f), L.joint, quat(1, 0, 0, 0), 12);  // turret ring
    k.box(b, vec3(1.9f, 1.0f, 1.9f), vec3(0.f, 0.75f, -0.1f), L.hull);
    b.add(mesh::wedge(vec3(1.9f, 0.5f, 0.6f)), trsMatrix(vec3(0.f, 0.5f, 1.1f), deg(0, 180, 0)), L.hull);  // glacis
    k.box(b, vec3(1.6f, 0.24f, 1.5f), vec3(0.f, 1.37f, -0.2f), L.plate);                                   // roof
    k.box(b, vec3(1.3f, 0.16f, 0.06f), vec3(0.f, 1.02f, 0.86f), L.glow);                                   // visor slit
    for (float x : {-0.45f, 0.45f}) k.box(b, vec3(0.2f, 0.12f, 0.06f), vec3(x, 0.85f, 0.86f), L.glow);     // eyes
    // Shoulder mounts for the cannons.
    for (float s : {-1.f, 1.f}) {
        k.box(b, vec3(0.45f, 0.6f, 0.9f), vec3(s * 1.1f, 0.45f, 0.3f), L.plate);
        k.box(b, vec3(0.47f, 0.1f, 0.92f), vec3(s * 1.1f, 0.7f, 0.3f), L.accent);
    }
    // Missile pod on the roof, a sensor mast and an antenna.
    k.box(b, vec3(0.8f, 0.35f, 0.6f), vec3(-0.35f, 1.66f, -0.4f), L.dark);
    for (int i = 0; i < 6; ++i)
        k.cyl(b, 0.07f, 0.04f, vec3(-0.6f + 0.25f * (i % 3), 1.58f + 0.16f * (i / 3), -0.09f), L.accent, yToZ(), 6);
    k.box(b, vec3(0.2f, 0.4f, 0.2f), vec3(0.55f, 1.7f, -0.6f), L.joint);
    k.box(b, vec3(0.4f, 0.12f, 0.14f), vec3(0.55f, 1.94f, -0.6f), L.glow);
    if (!L.wreck) k.cyl(b, 0.02f, 0.9f, vec3(-0.75f, 1.95f, -0.85f), L.dark, quat(1, 0, 0, 0), 4);
    if (L.wreck) {
        // Scorch marks and a plate torn up off the roof.
        const vec4 soot = rgb(0x0E0D0C);
        k.box(b, vec3(0.5f, 0.35f, 0.04f), vec3(0.45f, 0.75f, 0.87f), soot);
        k.box(b, vec3(0.04f, 0.4f, 0.6f), vec3(-0.97f, 0.85f, -0.3f), soot);
        k.box(b, vec3(0.04f, 0.3f, 0.5f), vec3(0.97f, 1.0f, -0.7f), soot);
        k.box(b, vec3(0.7f, 0.06f, 0.5f), vec3(0.3f, 1.6f, 0.2f), L.plate, deg(-35, 10, 20));
    }
    ModelPart top = part("top", finish(b), vec3(0.f, 0.55f, 0.f));
    top.children.push_back(gun(k, "Barrel0", -1.f));
    top.children.push_back(gun(k, "Barrel1", 1.f));
    const float length = L.wreck ? 1.1f : 1.55f;
    top.children.push_back(muzzle("Muzzle0", -1.f, length));
    top.children.push_back(muzzle("Muzzle1", 1.f, length));
    return top;
}

ModelPart body(Kit& k) {
    const Look& L = k.look();
    MeshBuilder b;
    k.box(b, vec3(2.0f, 0.9f, 1.7f), vec3(0.f), L.hull);
    k.box(b, vec3(2.2f, 0.22f, 1.9f), vec3(0.f, 0.4f, 0.f), L.plate);
    k.box(b, vec3(1.2f, 0.5f, 0.3f), vec3(0.f, -0.1f, 0.95f), L.plate);  // chest plate
    k.box(b, vec3(1.22f, 0.08f, 0.32f), vec3(0.f, 0.05f, 0.95f), L.accent);
    k.box(b, vec3(0.9f, 0.6f, 0.5f), vec3(0.f, 0.f, -1.05f), L.dark);  // engine block
    for (float x : {-0.3f, 0.f, 0.3f})
        k.cyl(b, 0.07f, 0.5f, vec3(x, 0.45f, -1.2f), L.joint, quat(1, 0, 0, 0), 6);  // exhausts
    for (float s : {-1.f, 1.f}) k.box(b, vec3(0.3f, 0.5f, 0.6f), vec3(s * 0.85f, -0.15f, 0.f), L.joint);
    ModelPart p = part("Body", finish(b), vec3(0.f, 2.6f, 0.f));
    p.children.push_back(turret(k));
    return p;
}

ModelPart robot(const Look& look, const char* rootName) {
    Kit k(look);
    ModelPart root = empty(rootName, vec3(0.f));
    root.children.push_back(leg(k, "LegL", "FootL", -1.f));
    root.children.push_back(leg(k, "LegR", "FootR", 1.f));
    root.children.push_back(body(k));
    root.children.push_back(empty("Label", vec3(0.f, 6.f, 0.f)));
    return root;
}

}  // namespace

ModelPart bossRobotModel() { return robot(kLive, "BossRobot"); }
ModelPart robotWreckModel() { return robot(kWreck, "RobotWreck"); }

}  // namespace sp
