// Props the maps are dressed with. All stand on y = 0, centred in X and Z.
#include "content/art/ModelParts_internal.h"
#include "content/art/Palette.h"

#include <cmath>

namespace sp {

using namespace art;
namespace pal = palette;

// Builds static props out of coloured primitives. Most builders fill a local MeshBuilder with
// boxes, cylinders, beams and prisms, then pass it through finish and part to get a named
// ModelPart. The rock instead reshapes a sphere's MeshData directly, and the lamp post also hangs
// a child marker on its root. The builders share no state and draw on no random source, so the
// same arguments give the same model. Small offsets of a few thousandths recur throughout to hold
// trim clear of the surface beneath it.
ModelPart crateModel() {
    const vec4 board = pal::kWood, frame = pal::kWoodDark;
    const float s = 1.f, h = s * 0.5f, t = 0.08f;
    MeshBuilder b;
    b.box(vec3(s - 0.04f), vec3(0.f, h, 0.f), board);
    // Edge battens: four uprights and eight rails.
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f}) b.box(vec3(t, s, t), vec3(x * (h - t * 0.4f), h, z * (h - t * 0.4f)), frame);
    for (float y : {t * 0.5f, s - t * 0.5f}) {
        for (float z : {-1.f, 1.f}) b.box(vec3(s, t, t), vec3(0.f, y, z * (h - t * 0.4f)), frame);
        for (float x : {-1.f, 1.f}) b.box(vec3(t, t, s), vec3(x * (h - t * 0.4f), y, 0.f), frame);
    }
    // A diagonal brace on each side face.
    const float diag = std::sqrt(2.f) * (s - 2.f * t);
    for (int i = 0; i < 4; ++i) {
        const quat face = glm::angleAxis(glm::radians(90.f * i), kUp);
        // The 45 degree roll is applied first, in the brace's own plane, and the face rotation
        // then carries it to its side. The offset is turned about the origin before being raised
        // by h, so all four braces stay centred on the crate.
        b.box(vec3(t * 0.9f, diag, 0.03f), face * vec3(0.f, 0.f, h + 0.005f) + vec3(0.f, h, 0.f), frame,
              face * deg(0, 0, 45));
    }
    // Reaches z = 0.525, just in front of the brace at 0.52, so the brace does not cut through the
    // plate.
    b.box(vec3(0.3f, 0.12f, 0.01f), vec3(0.f, h + 0.2f, h + 0.02f), pal::kOliveDark);  // stencil plate
    return part("Crate", finish(b));
}

ModelPart barrelModel(bool explosive) {
    const vec4 body = explosive ? pal::kRed : rgb(0x4F6A7A);
    const vec4 band = explosive ? pal::kOrange : tone(body, -0.25f);
    const float r = 0.3f, h = 0.9f;
    MeshBuilder b;
    b.cylinder(r, h, vec3(0.f, h * 0.5f, 0.f), body, quat(1, 0, 0, 0), 12);
    for (float y : {0.3f, 0.6f})
        b.cylinder(r + 0.012f, 0.04f, vec3(0.f, y, 0.f), tone(body, -0.2f), quat(1, 0, 0, 0), 12);
    // End rims stop short of the lids so the faces do not fight for the same depth.
    for (float y : {0.025f, h - 0.025f})
        b.cylinder(r + 0.008f, 0.03f, vec3(0.f, y, 0.f), tone(body, -0.3f), quat(1, 0, 0, 0), 12);
    b.cylinder(0.04f, 0.02f, vec3(0.14f, h + 0.01f, 0.f), pal::kSteel, quat(1, 0, 0, 0), 6);  // bung
    if (explosive) {
        b.cylinder(r + 0.006f, 0.12f, vec3(0.f, 0.45f, 0.f), band, quat(1, 0, 0, 0), 12);
        // Black flame marks on the band, front and back.
        for (float z : {-1.f, 1.f}) {
            b.box(vec3(0.1f, 0.1f, 0.01f), vec3(0.f, 0.45f, z * (r + 0.012f)), pal::kInk, deg(0, 0, 45));
            b.box(vec3(0.04f, 0.04f, 0.012f), vec3(0.f, 0.45f, z * (r + 0.014f)), pal::kPaper, deg(0, 0, 45));
        }
    }
    return part(explosive ? "ExplosiveBarrel" : "Barrel", finish(b));
}

ModelPart lampPostModel() {
    const vec4 pole = pal::kGunmetal, dark = pal::kGunmetalDark;
    MeshBuilder b;
    b.cylinder(0.16f, 0.3f, vec3(0.f, 0.15f, 0.f), pal::kConcreteDark, quat(1, 0, 0, 0), 8);  // footing
    frustum(b, 0.09f, 0.06f, 0.6f, vec3(0.f, 0.6f, 0.f), dark, quat(1, 0, 0, 0), 8);
    b.cylinder(0.055f, 3.4f, vec3(0.f, 2.3f, 0.f), pole, quat(1, 0, 0, 0), 8);
    beam(b, vec3(0.f, 3.9f, 0.f), vec3(0.f, 4.02f, 0.8f), 0.07f, 0.07f, pole);   // arm
    beam(b, vec3(0.f, 3.5f, 0.f), vec3(0.f, 3.95f, 0.45f), 0.04f, 0.04f, pole);  // strut
    b.box(vec3(0.3f, 0.12f, 0.5f), vec3(0.f, 4.0f, 0.95f), dark);                // lamp head
    b.box(vec3(0.24f, 0.02f, 0.42f), vec3(0.f, 3.935f, 0.95f), rgb(0xFFF1B8));   // lit pane
    ModelPart root = part("LampPost", finish(b));
    root.children.push_back(empty("Light", vec3(0.f, 3.88f, 0.95f)));
    return root;
}

ModelPart healthBoxModel() {
    const vec4 white = pal::kPaper, red = pal::kRed;
    const vec3 size(0.5f, 0.3f, 0.36f);
    MeshBuilder b;
    b.box(size, vec3(0.f, size.y * 0.5f, 0.f), white);
    b.box(vec3(size.x + 0.01f, 0.02f, size.z + 0.01f), vec3(0.f, size.y * 0.85f, 0.f), rgb(0xC9CDD2));  // lid seam
    // Crosses on the lid and on both long sides.
    auto cross = [&](const vec3& at, const quat& rot) {
        b.box(vec3(0.2f, 0.06f, 0.01f), at, red, rot);
        b.box(vec3(0.06f, 0.2f, 0.01f), at, red, rot);
    };
    cross(vec3(0.f, size.y + 0.005f, 0.f), deg(90, 0, 0));
    cross(vec3(0.f, size.y * 0.45f, size.z * 0.5f + 0.005f), quat(1, 0, 0, 0));
    cross(vec3(0.f, size.y * 0.45f, -size.z * 0.5f - 0.005f), quat(1, 0, 0, 0));
    b.box(vec3(0.16f, 0.03f, 0.03f), vec3(0.f, size.y + 0.04f, 0.f), pal::kGunmetal);  // handle
    for (float x : {-0.08f, 0.08f}) b.box(vec3(0.02f, 0.04f, 0.03f), vec3(x, size.y + 0.02f, 0.f), pal::kGunmetal);
    for (float x : {-0.18f, 0.18f})
        b.box(vec3(0.04f, 0.05f, 0.02f), vec3(x, size.y * 0.85f, size.z * 0.5f + 0.01f), pal::kSteel);
    return part("HealthBox", finish(b));
}

ModelPart sandbagWallModel(float length) {
    length = checked(length, 0.5f, 12.f, 3.f, "sandbag wall length");
    constexpr int kRows = 3, kMaxPerRow = 12;
    const float bagH = 0.23f, depth = 0.42f;
    const int perRow = std::clamp(static_cast<int>(std::lround(length / 0.55f)), 1, kMaxPerRow);
    const float bagL = length / perRow;
    // A bag seen end-on: flat underneath, bulging sides, rounded top.
    const std::vector<vec2> profile = {{-depth * 0.5f, 0.f}, {depth * 0.5f, 0.f},   {depth * 0.52f, bagH * 0.45f},
                                       {depth * 0.4f, bagH}, {-depth * 0.4f, bagH}, {-depth * 0.52f, bagH * 0.45f}};
    const vec4 cloth[3] = {pal::kSand, pal::kSandDark, tone(pal::kSand, -0.1f)};
    MeshBuilder b;
    int n = 0;
    for (int row = 0; row < kRows; ++row) {
        // Courses overlap like brickwork: odd rows start with a half bag at each end.
        const bool offset = row % 2 == 1;
        float x = -length * 0.5f;
        const int count = offset ? perRow + 1 : perRow;
        for (int i = 0; i < count; ++i) {
            const float l = offset && (i == 0 || i == count - 1) ? bagL * 0.5f : bagL;
            const float inset = row * 0.03f;  // rows taper a little
            const float bagLen = std::max(l - 0.03f - (i == 0 || i == count - 1 ? inset : 0.f), 0.05f);
            const float shift = i == 0 ? inset * 0.5f : i == count - 1 ? -inset * 0.5f : 0.f;
            b.add(prism(profile, bagLen), trsMatrix(vec3(x + l * 0.5f + shift, row * bagH * 0.92f, 0.f)), cloth[n++ % 3]);
            x += l;
        }
    }
    return part("SandbagWall", finish(b));
}

ModelPart concreteBarrierModel() {
    const std::vector<vec2> profile = {{-0.3f, 0.f},   {0.3f, 0.f},     {0.3f, 0.08f},  {0.17f, 0.3f},
                                       {0.09f, 0.81f}, {-0.09f, 0.81f}, {-0.17f, 0.3f}, {-0.3f, 0.08f}};
    MeshBuilder b;
    b.add(prism(profile, 2.f), glm::mat4(1.f), pal::kConcrete);
    // Reflective stripes and lifting loops.
    for (float x : {-0.6f, 0.6f}) {
        b.box(vec3(0.4f, 0.08f, 0.01f), vec3(x, 0.6f, 0.118f), pal::kOrange, deg(-8.8f, 0, 0));
        b.box(vec3(0.4f, 0.08f, 0.01f), vec3(x, 0.6f, -0.118f), pal::kOrange, deg(8.8f, 0, 0));
        b.box(vec3(0.14f, 0.05f, 0.03f), vec3(x, 0.835f, 0.f), pal::kSteel);
    }
    b.box(vec3(0.12f, 0.1f, 0.61f), vec3(-0.95f, 0.04f, 0.f), pal::kConcreteDark);  // fork slots
    b.box(vec3(0.12f, 0.1f, 0.61f), vec3(0.95f, 0.04f, 0.f), pal::kConcreteDark);
    return part("ConcreteBarrier", finish(b));
}

ModelPart containerModel(const vec4& colour) {
    const vec3 size(6.06f, 2.59f, 2.44f);
    const vec4 frame = tone(colour, -0.35f), rib = tone(colour, -0.12f);
    MeshBuilder b;
    b.box(size - vec3(0.1f, 0.1f, 0.1f), vec3(0.f, size.y * 0.5f, 0.f), colour);
    // Corner posts and the top and bottom rails.
    for (float x : {-1.f, 1.f})
        for (float z : {-1.f, 1.f})
            b.box(vec3(0.16f, size.y, 0.16f),
                  vec3(x * (size.x * 0.5f - 0.08f), size.y * 0.5f, z * (size.z * 0.5f - 0.08f)), frame);
    for (float y : {0.08f, size.y - 0.08f})
        for (float z : {-1.f, 1.f}) b.box(vec3(size.x, 0.16f, 0.14f), vec3(0.f, y, z * (size.z * 0.5f - 0.07f)), frame);
    for (float y : {0.08f, size.y - 0.08f})
        for (float x : {-1.f, 1.f}) b.box(vec3(0.14f, 0.16f, size.z), vec3(x * (size.x * 0.5f - 0.07f), y, 0.f), frame);
    // Corrugation: ribs along both long sides.
    const int ribs = 14;
    for (int i = 0; i < ribs; ++i) {
        const float x = -size.x * 0.5f + 0.4f + (size.x - 0.8f) * (i + 0.5f) / ribs;
        for (float z : {-1.f, 1.f})
            b.box(vec3(0.16f, size.y - 0.34f, 0.04f), vec3(x, size.y * 0.5f, z * (size.z * 0.5f - 0.03f)), rib);
    }
    // Doors at +X with four locking bars.
    b.box(vec3(0.04f, size.y - 0.3f, size.z - 0.3f), vec3(size.x * 0.5f - 0.03f, size.y * 0.5f, 0.f), rib);
    b.box(vec3(0.05f, size.y - 0.3f, 0.02f), vec3(size.x * 0.5f - 0.02f, size.y * 0.5f, 0.f), frame);
    for (float z : {-0.85f, -0.35f, 0.35f, 0.85f})
        b.cylinder(0.025f, size.y - 0.3f, vec3(size.x * 0.5f + 0.01f, size.y * 0.5f, z), pal::kSteel, quat(1, 0, 0, 0),
                   6);
    return part("Container", finish(b));
}

ModelPart treeModel() {
    const vec4 bark = rgb(0x6A4E36);
    MeshBuilder b;
    frustum(b, 0.2f, 0.13f, 2.4f, vec3(0.f, 1.2f, 0.f), bark, deg(0, 0, 4), 7);
    beam(b, vec3(0.05f, 2.2f, 0.f), vec3(1.0f, 3.2f, 0.3f), 0.12f, 0.12f, bark);
    beam(b, vec3(0.f, 2.1f, 0.f), vec3(-0.9f, 3.0f, -0.4f), 0.12f, 0.12f, bark);
    beam(b, vec3(0.1f, 2.3f, 0.f), vec3(0.1f, 3.4f, -0.6f), 0.1f, 0.1f, bark);
    // Flat, layered crowns like an acacia's.
    struct Crown {
        vec3 at, scale;
        float k;
    };
    for (const Crown& c :
         {Crown{{0.9f, 3.35f, 0.3f}, {1.5f, 0.45f, 1.3f}, 0.f}, Crown{{-0.8f, 3.2f, -0.4f}, {1.4f, 0.4f, 1.2f}, -0.12f},
          Crown{{0.1f, 3.7f, -0.4f}, {1.6f, 0.5f, 1.5f}, 0.08f}})
        b.add(mesh::sphere(1.f, 9, 5), trsMatrix(c.at, quat(1, 0, 0, 0), c.scale), tone(pal::kLeaf, c.k));
    return part("Tree", finish(b));
}

ModelPart rockModel(uint32_t seed) {
    auto hash = [](uint32_t x) {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    };
    auto unit = [&](uint32_t x) { return static_cast<float>(hash(x) & 0xffffff) / static_cast<float>(0xffffff); };
    const vec3 scale(0.7f + 0.6f * unit(seed * 3u + 1u), 0.45f + 0.4f * unit(seed * 3u + 2u),
                     0.6f + 0.5f * unit(seed * 3u + 3u));
    MeshData m = mesh::sphere(0.5f, 8, 5);
    // Move every corner by an amount keyed on where it sits, so faces sharing it stay joined.
    for (vec3& p : m.positions) {
        const glm::ivec3 q = glm::ivec3(glm::round(p * 1000.f));
        const uint32_t key = hash(static_cast<uint32_t>(q.x) * 73856093u ^ static_cast<uint32_t>(q.y) * 19349663u ^
                                  static_cast<uint32_t>(q.z) * 83492791u ^ seed * 2654435761u);
        p *= 0.78f + 0.4f * unit(key);
        p *= scale;
    }
    m.makeFlat();
    for (size_t t = 0; t < m.colors.size(); t += 3) {
        const vec4 c = tone(pal::kRock, (unit(seed + static_cast<uint32_t>(t)) - 0.5f) * 0.25f);
        for (size_t i = 0; i < 3; ++i) m.colors[t + i] = c;
    }
    // Sit the rock a little into the ground.
    const float lift = -m.bounds().min.y - 0.08f * scale.y;
    for (vec3& p : m.positions) p.y += lift;
    return part("Rock", shareMesh(std::move(m)));
}

}  // namespace sp
