// Buildings and walls for the two mission maps: a walled compound and an industrial yard.
#include "content/art/ModelParts_internal.h"
#include "content/art/Palette.h"

#include <algorithm>
#include <cmath>

namespace sp {

using namespace art;
namespace pal = palette;

namespace {

// Each framed window costs two boxes; past this many a building gets one glass band per wall and
// storey instead, which keeps big blocks under the prop budget without looking blank.
constexpr int kMaxWindows = 22;

struct Facade {
    vec3 centre;  // middle of the wall at ground level
    vec3 along;   // unit vector along the wall
    vec3 out;     // outward normal
    float span;   // wall length
};

std::vector<Facade> facades(float w, float d) {
    return {{{0.f, 0.f, d * 0.5f}, kRight, kForward, w},
            {{0.f, 0.f, -d * 0.5f}, -kRight, -kForward, w},
            {{w * 0.5f, 0.f, 0.f}, -kForward, kRight, d},
            {{-w * 0.5f, 0.f, 0.f}, kForward, -kRight, d}};
}

quat facing(const Facade& f) { return glm::angleAxis(std::atan2(f.out.x, f.out.z), kUp); }

int windowsOn(const Facade& f, float spacing) { return std::max(0, static_cast<int>((f.span - 1.f) / spacing)); }

void compound(MeshBuilder& b, float w, float d, float h) {
    const vec4 plaster = pal::kSand, trim = pal::kSandDark, glass = rgb(0x2B3440);
    b.box(vec3(w, h, d), vec3(0.f, h * 0.5f, 0.f), plaster);
    b.box(vec3(w + 0.12f, 0.35f, d + 0.12f), vec3(0.f, 0.175f, 0.f), trim);  // plinth
    // Parapet round the flat roof.
    const float p = 0.45f, t = 0.22f;
    b.box(vec3(w, p, t), vec3(0.f, h + p * 0.5f, d * 0.5f - t * 0.5f), plaster);
    b.box(vec3(w, p, t), vec3(0.f, h + p * 0.5f, -d * 0.5f + t * 0.5f), plaster);
    b.box(vec3(t, p, d - 2.f * t), vec3(w * 0.5f - t * 0.5f, h + p * 0.5f, 0.f), plaster);
    b.box(vec3(t, p, d - 2.f * t), vec3(-w * 0.5f + t * 0.5f, h + p * 0.5f, 0.f), plaster);
    b.box(vec3(w + 0.06f, 0.08f, d + 0.06f), vec3(0.f, h - 0.1f, 0.f), trim);  // roof line
    // Water tank on the roof.
    b.cylinder(0.45f, 0.9f, vec3(w * 0.25f, h + 0.75f, -d * 0.2f), rgb(0x3E5F7A), quat(1, 0, 0, 0), 8);
    b.box(vec3(1.0f, 0.3f, 1.0f), vec3(w * 0.25f, h + 0.15f, -d * 0.2f), pal::kGunmetal);
    // Wooden door with its frame and step.
    const float doorX = w > 5.f ? -w * 0.2f : 0.f;
    b.box(vec3(1.35f, 2.35f, 0.06f), vec3(doorX, 1.175f, d * 0.5f + 0.02f), trim);
    b.box(vec3(1.1f, 2.15f, 0.08f), vec3(doorX, 1.075f, d * 0.5f + 0.04f), pal::kWood);
    b.box(vec3(1.5f, 0.15f, 0.5f), vec3(doorX, 0.075f, d * 0.5f + 0.25f), pal::kConcrete);
    const int floors = std::max(1, static_cast<int>(h / 3.f));
    const std::vector<Facade> walls = facades(w, d);
    int total = 0;
    for (const Facade& f : walls) total += windowsOn(f, 2.6f) * floors;
    for (const Facade& f : walls) {
        const quat rot = facing(f);
        const int count = windowsOn(f, 2.6f);
        for (int fl = 0; fl < floors; ++fl) {
            const float y = fl * 3.f + 1.7f;
            if (total > kMaxWindows) {
                if (count == 0 || (fl == 0 && f.out == kForward)) continue;  // the door has the ground floor
                b.box(vec3(f.span - 2.f, 1.0f, 0.06f), f.centre + f.out * 0.02f + vec3(0.f, y, 0.f), glass, rot);
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const float s = (i + 0.5f) / count - 0.5f;
                const vec3 at = f.centre + f.along * (s * (f.span - 1.f)) + vec3(0.f, y, 0.f);
                if (fl == 0 && f.out == kForward && std::fabs(at.x - doorX) < 1.4f) continue;  // keep clear of the door
                b.box(vec3(0.9f, 1.0f, 0.06f), at + f.out * 0.02f, glass, rot);
                b.box(vec3(1.1f, 0.1f, 0.16f), at + f.out * 0.06f + vec3(0.f, -0.55f, 0.f), trim, rot);
            }
        }
    }
}

void industrial(MeshBuilder& b, float w, float d, float h) {
    const vec4 clad = rgb(0x6D7C88), band = rgb(0x4A5661), glass = rgb(0x9FC3D6), steel = pal::kSteel;
    b.box(vec3(w, h, d), vec3(0.f, h * 0.5f, 0.f), clad);
    b.box(vec3(w + 0.1f, 0.6f, d + 0.1f), vec3(0.f, 0.3f, 0.f), pal::kConcrete);  // plinth
    b.box(vec3(w + 0.08f, 0.3f, d + 0.08f), vec3(0.f, h - 0.17f, 0.f), band);     // fascia, under the roof face
    b.box(vec3(w + 0.05f, 0.12f, d + 0.05f), vec3(0.f, std::min(2.4f, h * 0.5f), 0.f), band);
    // Roll-up door with slats, a side door and orange bollards.
    const float doorW = std::min(4.f, w * 0.45f), doorH = std::min(3.6f, h - 1.f);
    b.box(vec3(doorW + 0.3f, doorH + 0.2f, 0.06f), vec3(0.f, doorH * 0.5f + 0.1f, d * 0.5f + 0.02f), band);
    b.box(vec3(doorW, doorH, 0.08f), vec3(0.f, doorH * 0.5f, d * 0.5f + 0.04f), steel);
    for (int i = 1; i < 5; ++i)
        b.box(vec3(doorW, 0.05f, 0.1f), vec3(0.f, doorH * i / 5.f, d * 0.5f + 0.05f), tone(steel, -0.2f));
    const float sideX = doorW * 0.5f + 1.1f;
    if (sideX + 0.6f < w * 0.5f) b.box(vec3(1.0f, 2.1f, 0.08f), vec3(sideX, 1.05f, d * 0.5f + 0.04f), pal::kOrange);
    for (float x : {-doorW * 0.5f - 0.35f, doorW * 0.5f + 0.35f})
        b.cylinder(0.1f, 0.9f, vec3(x, 0.45f, d * 0.5f + 0.4f), pal::kOrange, quat(1, 0, 0, 0), 6);
    // Strip windows high on every wall, one row per storey.
    const int floors = std::max(1, static_cast<int>(h / 4.5f));
    for (const Facade& f : facades(w, d)) {
        const quat rot = facing(f);
        for (int fl = 0; fl < floors; ++fl) {
            const float y = std::max(doorH + 0.6f, 0.f) + fl * 4.5f;
            if (y > h - 0.5f) break;
            b.box(vec3(f.span * 0.8f, 0.6f, 0.06f), f.centre + f.out * 0.02f + vec3(0.f, y, 0.f), glass, rot);
            if (floors <= 2)  // sills on low sheds only: tall blocks spend their triangles on more rows
                b.box(vec3(f.span * 0.8f + 0.1f, 0.08f, 0.14f), f.centre + f.out * 0.05f + vec3(0.f, y - 0.34f, 0.f),
                      band, rot);
        }
    }
    // Roof vents.
    for (float x : {-0.25f, 0.25f}) {
        b.box(vec3(0.9f, 0.5f, 0.9f), vec3(x * w, h + 0.25f, -0.2f * d), band);
        b.cylinder(0.3f, 0.1f, vec3(x * w, h + 0.55f, -0.2f * d), steel, quat(1, 0, 0, 0), 8);
    }
    b.box(vec3(w * 0.3f, 0.35f, 0.8f), vec3(0.f, h + 0.175f, 0.25f * d), steel);  // duct
}

}  // namespace

ModelPart buildingModel(float width, float depth, float height, BuildingStyle style) {
    width = checked(width, 2.f, 40.f, 8.f, "building width");
    depth = checked(depth, 2.f, 40.f, 8.f, "building depth");
    height = checked(height, 2.5f, 30.f, 3.5f, "building height");
    MeshBuilder b;
    if (style == BuildingStyle::Industrial)
        industrial(b, width, depth, height);
    else
        compound(b, width, depth, height);
    return part("Building", finish(b));
}

ModelPart wallSegmentModel(float length, float height) {
    length = checked(length, 0.5f, 50.f, 4.f, "wall length");
    height = checked(height, 0.5f, 10.f, 2.5f, "wall height");
    const vec4 plaster = tone(pal::kSand, -0.05f), trim = pal::kSandDark;
    const float t = 0.35f;
    MeshBuilder b;
    b.box(vec3(length, height, t), vec3(0.f, height * 0.5f, 0.f), plaster);
    b.box(vec3(length, 0.3f, t + 0.1f), vec3(0.f, 0.15f, 0.f), trim);            // footing
    b.box(vec3(length, 0.1f, t + 0.08f), vec3(0.f, height + 0.05f, 0.f), trim);  // coping
    // Pillars at both ends and about every four metres between.
    const int bays = std::max(1, static_cast<int>(std::lround(length / 4.f)));
    for (int i = 0; i <= bays; ++i) {
        const float x = -length * 0.5f + length * i / bays;
        const float inset = i == 0 ? 0.25f : i == bays ? -0.25f : 0.f;
        b.box(vec3(0.5f, height + 0.2f, t + 0.16f), vec3(x + inset, (height + 0.2f) * 0.5f, 0.f), plaster);
        b.box(vec3(0.58f, 0.1f, t + 0.24f), vec3(x + inset, height + 0.25f, 0.f), trim);
    }
    return part("Wall", finish(b));
}

}  // namespace sp
