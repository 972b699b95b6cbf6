#include "content/prefabs/DressingPrefabs.h"

#include <memory>
#include <string>

#include "actors/Explosion.h"
#include "actors/explosionForce.h"
#include "content/art/Models.h"
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "dressing/ExampleScript.h"
#include "dressing/GraphicExplosion.h"
#include "dressing/ImpactAudio.h"
#include "dressing/Lightflicker.h"
#include "dressing/Rotate.h"
#include "dressing/breakablelight.h"
#include "dressing/crate.h"
#include "dressing/explosive.h"
#include "dressing/light_delete.h"
#include "dressing/playrandomsound.h"
#include "dressing/rotate_drag.h"
#include "dressing/waitAndDestroy.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/scene/RenderComponents.h"

namespace sp {
namespace {

namespace pal = palette;

using MeshPtr = std::shared_ptr<const MeshData>;

// Takes the mesh out of the builder, so treat b as spent afterwards; callers use one builder for
// each mesh.
MeshPtr shared(MeshBuilder& b) {
    MeshData m = b.take();
    m.makeFlat();
    return shareMesh(std::move(m));
}

quat yawOf(float deg) { return glm::angleAxis(deg * kDeg2Rad, kUp); }
quat euler(float x, float y, float z) { return fromEuler(vec3(x, y, z)); }

// Keeps the order of the names. An unknown name still takes up a slot, as nullptr, because that is
// what gameSound returns for it.
std::vector<ClipPtr> sounds(std::initializer_list<const char*> names) {
    std::vector<ClipPtr> out;
    for (const char* n : names) out.push_back(gameSound(n));
    return out;
}

// A spatial blend of 1 makes the voice fully positional. The distances set how far it carries: 40
// for knocks, 60 for debris, 120 for a blast.
AudioSource& worldVoice(SceneObject& o, float minDistance, float maxDistance) {
    auto& voice = o.addComponent<AudioSource>();
    voice.spatialBlend = 1.f;
    voice.minDistance = minDistance;
    voice.maxDistance = maxDistance;
    return voice;
}

// An empty object standing at a feet position, turned by yaw degrees.
SceneObject& placedObject(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = e.createObject(name);
    o.transform().setPosition(at);
    o.transform().setRotation(yawOf(yaw));
    return o;
}

void meshOn(SceneObject& o, const MeshPtr& mesh, Material m = {}) { o.addComponent<MeshRenderer>(mesh, std::move(m)); }

// Works on an object it is given, so it serves both as the build function of
// graphicExplosionTemplate() and on a child inside blastTemplate().
void buildBurst(SceneObject& o) {
    // The shader sizes the ball itself; the mesh's 3 m are the most it swells to, for culling.
    static const MeshPtr ball = std::make_shared<const MeshData>(mesh::sphere(3.f, 20, 14));
    Material m;
    m.shader = MaterialShader::Burst;
    m.transparent = true;
    m.unlit = true;
    m.fog = false;
    meshOn(o, ball, m);
    o.addComponent<GraphicExplosion>().loopduration = 3.f;
}

void buildFlash(SceneObject& o, const vec3& colour) {
    auto& light = o.addComponent<SceneLight>();
    light.color = colour;
    light.intensity = 4.f;
    light.range = 0.f;
    // The script points at a light on its own object, and the timer below removes both together,
    // so the pointer does not outlive the light.
    o.addComponent<light_delete>().Light = &light;
    o.addComponent<waitAndDestroy>().waitTime = 1.f;
}

ParticleSettings burstOf(int count, const vec4& from, const vec4& to, float speed, float size) {
    ParticleSettings s;
    // No steady stream: the whole count comes out in one burst at time zero. The particle cap
    // equals the count, so the burst fits exactly.
    s.rate = 0.f;
    s.bursts.push_back({0.f, count});
    s.loop = false;
    s.lifetime = {0.4f, 1.1f};
    // Pieces leave at between 40 and 100 percent of the given speed, so a speed of 9 gives 3.6 to
    // 9. The spread keeps the shower from growing as an even shell.
    s.speed = {speed * 0.4f, speed};
    s.coneAngle = 180.f;
    s.gravity = vec3(0.f, -9.f, 0.f);
    s.drag = 1.5f;
    s.startSize = size;
    s.endSize = size * 0.3f;
    s.startColor = from;
    s.endColor = to;
    s.maxParticles = count;
    return s;
}

// A short shower of sparks or splinters that clatters once and goes.
void debris(SceneObject& parent, const char* name, const ParticleSettings& s, bool additive, float life) {
    Engine& e = parent.engine();
    SceneObject& o = e.createObject(name, &parent.transform());
    // The shower starts 0.5 above its parent. The broken lamp sets its spark holder at 1.3, so its
    // sparks start at 1.8, close to where the lamp's head was.
    o.transform().setLocalPosition(vec3(0.f, 0.5f, 0.f));
    o.addComponent<ParticleSystem>(s, 77u).additive = additive;
    worldVoice(o, 3.f, 60.f);
    o.addComponent<playrandomsound>().Sounds = sounds({"impact1", "impact2", "impact3"});
    // The timer removes the particles and the voice together. It should be longer than the 1.1 s a
    // particle can live, or the shower is cut off; callers pass 2 and 3.
    o.addComponent<waitAndDestroy>().waitTime = life;
}

// Both meshes are made on the first call, whichever one is asked for, and all lamps share them
// after that. The origin is at the foot, so a wreck can stand exactly where the whole lamp stood.
MeshPtr lampStandMesh(bool broken) {
    static const MeshPtr whole = [] {
        MeshBuilder b;
        b.box(vec3(0.5f, 0.06f, 0.5f), vec3(0.f, 0.03f, 0.f), pal::kGunmetalDark);
        b.cylinder(0.04f, 1.7f, vec3(0.f, 0.9f, 0.f), pal::kGunmetal, quat(1, 0, 0, 0), 8);
        b.box(vec3(0.34f, 0.24f, 0.18f), vec3(0.f, 1.86f, 0.04f), pal::kGunmetalDark);
        b.box(vec3(0.28f, 0.18f, 0.02f), vec3(0.f, 1.86f, 0.14f), rgb(0xFFF1B8));  // lit glass
        return shared(b);
    }();
    static const MeshPtr wreck = [] {
        MeshBuilder b;
        b.box(vec3(0.5f, 0.06f, 0.5f), vec3(0.f, 0.03f, 0.f), pal::kGunmetalDark);
        b.cylinder(0.04f, 1.1f, vec3(0.f, 0.6f, 0.f), pal::kGunmetal, quat(1, 0, 0, 0), 8);
        // The top of the pole hangs off at an angle; the head lies smashed at its foot.
        b.cylinder(0.04f, 0.6f, vec3(0.16f, 1.3f, 0.f), pal::kGunmetal, euler(0.f, 0.f, -35.f), 8);
        b.box(vec3(0.34f, 0.2f, 0.18f), vec3(0.35f, 0.1f, 0.25f), pal::kInk, euler(20.f, 30.f, 70.f));
        b.box(vec3(0.12f, 0.02f, 0.1f), vec3(-0.2f, 0.01f, 0.3f), pal::kSteelLight, euler(0.f, 40.f, 0.f));
        return shared(b);
    }();
    return broken ? wreck : whole;
}

Template brokenLampTemplate() {
    return Template{"BrokenLamp", [](SceneObject& root) {
                        meshOn(root, lampStandMesh(true));
                        root.addComponent<BoxCollider>(vec3(0.5f, 1.2f, 0.5f), vec3(0.f, 0.6f, 0.f));
                        SceneObject& sparks = root.engine().createObject("Sparks", &root.transform());
                        sparks.transform().setLocalPosition(vec3(0.f, 1.3f, 0.f));
                        debris(sparks, "SparkShower",
                               burstOf(40, vec4(1.f, 0.9f, 0.5f, 1.f), vec4(1.f, 0.4f, 0.1f, 0.f), 4.f, 0.08f), true,
                               2.f);
                    }};
}

MeshPtr plankMesh() {
    static const MeshPtr m = [] {
        MeshBuilder b;
        b.box(vec3(0.9f, 0.07f, 0.24f), vec3(0.f), pal::kWood);
        b.box(vec3(0.08f, 0.08f, 0.25f), vec3(0.38f, 0.f, 0.f), pal::kWoodDark);
        return shared(b);
    }();
    return m;
}

Template cratePiecesTemplate() {
    return Template{"CratePieces", [](SceneObject& root) {
                        Engine& e = root.engine();
                        // Where the boards sat in the crate: sides, top and floor.
                        const struct {
                            vec3 at;
                            vec3 euler;
                        } boards[] = {{{0.f, 0.9f, 0.f}, {0.f, 10.f, 0.f}},   {{0.f, 0.1f, 0.f}, {0.f, -15.f, 0.f}},
                                      {{0.4f, 0.5f, 0.f}, {0.f, 0.f, 80.f}},  {{-0.4f, 0.5f, 0.f}, {0.f, 0.f, -80.f}},
                                      {{0.f, 0.5f, 0.4f}, {80.f, 90.f, 0.f}}, {{0.f, 0.5f, -0.4f}, {-80.f, 90.f, 0.f}}};
                        int i = 0;
                        for (const auto& board : boards) {
                            SceneObject& p = e.createObject("Plank" + std::to_string(i), &root.transform());
                            p.transform().setLocalPosition(board.at);
                            p.transform().setLocalRotation(fromEuler(board.euler));
                            meshOn(p, plankMesh());
                            p.addComponent<BoxCollider>(vec3(0.9f, 0.07f, 0.24f));
                            p.addComponent<Rigidbody>().mass = 0.6f;
                            addImpactAudio(p);
                            p.addComponent<waitAndDestroy>().waitTime = 12.f + 0.5f * static_cast<float>(i++);
                        }
                        debris(root, "Splinters",
                               burstOf(30, vec4(0.75f, 0.55f, 0.32f, 1.f), vec4(0.5f, 0.4f, 0.3f, 0.f), 5.f, 0.1f), false,
                               2.f);
                    }};
}

MeshPtr barrelStubMesh() {
    static const MeshPtr m = [] {
        MeshBuilder b;
        const vec4 burnt = rgb(0x2A2220);
        b.cylinder(0.3f, 0.3f, vec3(0.f, 0.15f, 0.f), burnt, quat(1, 0, 0, 0), 12);
        // Torn staves splayed outwards.
        for (int i = 0; i < 6; ++i) {
            // Six staves stand 60 degrees apart. The turn moves each one out to the rim and faces
            // it outwards, and then it is tilted by 25, 31 or 37 degrees in rotation. Stave 4, for
            // example, stands at 240 degrees, tilts by 31 and is red.
            const quat q = yawOf(60.f * static_cast<float>(i));
            b.box(vec3(0.16f, 0.32f, 0.03f), q * vec3(0.f, 0.38f, 0.3f), i % 2 ? burnt : pal::kRedDark,
                  q * euler(-25.f - 6.f * static_cast<float>(i % 3), 0.f, 0.f));
        }
        return shared(b);
    }();
    return m;
}

Template barrelRemainsTemplate() {
    return Template{"BarrelRemains", [](SceneObject& root) {
                        Engine& e = root.engine();
                        meshOn(root, barrelStubMesh());
                        root.addComponent<BoxCollider>(vec3(0.6f, 0.4f, 0.6f), vec3(0.f, 0.2f, 0.f));
                        // The lid flies off; it knocks where it lands and goes after a while.
                        SceneObject& lid = e.createObject("Lid", &root.transform());
                        lid.transform().setLocalPosition(vec3(0.f, 1.0f, 0.f));
                        MeshBuilder b;
                        b.cylinder(0.3f, 0.03f, vec3(0.f), rgb(0x3A2A26), quat(1, 0, 0, 0), 12);
                        static const MeshPtr lidMesh = shared(b);
                        meshOn(lid, lidMesh);
                        lid.addComponent<BoxCollider>(vec3(0.56f, 0.04f, 0.56f));
                        lid.addComponent<Rigidbody>().mass = 1.5f;
                        addImpactAudio(lid);
                        lid.addComponent<waitAndDestroy>().waitTime = 15.f;
                        // Smoke for a while after the fire.
                        SceneObject& smoke = e.createObject("Smoke", &root.transform());
                        smoke.transform().setLocalPosition(vec3(0.f, 0.4f, 0.f));
                        ParticleSettings s;
                        s.rate = 10.f;
                        s.lifetime = {1.5f, 2.5f};
                        s.speed = {0.6f, 1.2f};
                        s.coneAngle = 15.f;
                        s.startSize = 0.4f;
                        s.endSize = 1.6f;
                        s.startColor = vec4(0.15f, 0.14f, 0.13f, 0.65f);
                        s.endColor = vec4(0.3f, 0.3f, 0.3f, 0.f);
                        smoke.addComponent<ParticleSystem>(s, 53u);
                        smoke.addComponent<waitAndDestroy>().waitTime = 8.f;
                    }};
}

}  // namespace

Template graphicExplosionTemplate() { return Template{"GraphicExplosion", buildBurst}; }

Template flashLightTemplate() {
    return Template{"FlashLight", [](SceneObject& root) { buildFlash(root, vec3(1.f, 0.68f, 0.32f)); }};
}

Template blastTemplate() {
    // Slot 0 is never picked first; all three are heard over a run.
    return Template{"Blast", [clips = sounds({"explosion1", "explosion2", "explosion3"})](SceneObject& root) {
                        Engine& e = root.engine();
                        worldVoice(root, 5.f, 120.f);
                        auto& blast = root.addComponent<explosionForce>();
                        blast.radius = 5.f;
                        blast.power = 200.f;
                        blast.damage = 150.f;
                        blast.waitTime = 5.f;
                        blast.explodeSounds = clips;
                        // The area lives 0.2 s on its own object, so the rest of the blast outlives it.
                        auto& area = e.createObject("Area", &root.transform()).addComponent<Explosion>();
                        area.Radius = 5.f;
                        area.Force = 600.f;
                        SceneObject& burst = e.createObject("GraphicExplosion", &root.transform());
                        burst.transform().setLocalPosition(vec3(0.f, 0.8f, 0.f));
                        buildBurst(burst);
                        SceneObject& flash = e.createObject("FlashLight", &root.transform());
                        flash.transform().setLocalPosition(vec3(0.f, 1.2f, 0.f));
                        buildFlash(flash, vec3(1.f, 0.65f, 0.3f));
                        debris(root, "Debris",
                               burstOf(60, vec4(1.f, 0.75f, 0.3f, 1.f), vec4(0.3f, 0.28f, 0.26f, 0.f), 9.f, 0.35f), true,
                               3.f);
                    }};
}

SceneObject& placeBreakableLamp(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    meshOn(o, lampStandMesh(false));
    o.addComponent<BoxCollider>(vec3(0.5f, 2.f, 0.5f), vec3(0.f, 1.f, 0.f));
    o.addComponent<breakablelight>().brokenobject = brokenLampTemplate();
    SceneObject& bulb = e.createObject("Light", &o.transform());
    bulb.transform().setLocalPosition(vec3(0.f, 1.86f, 0.4f));
    auto& l = bulb.addComponent<SceneLight>();
    l.color = vec3(1.f, 0.86f, 0.62f);
    l.intensity = 1.4f;
    l.range = 8.f;
    return o;
}

SceneObject& placeCrate(Engine& e, const std::string& name, const vec3& at, float yaw, bool loose) {
    SceneObject& o = placedObject(e, name, at, yaw);
    spawnModelParts(e, crateModel(), &o.transform());
    o.addComponent<BoxCollider>(vec3(1.f), vec3(0.f, 0.5f, 0.f));
    o.addComponent<crate>().spawnobject = cratePiecesTemplate();
    if (loose) {
        o.addComponent<Rigidbody>().mass = kCrateMass;
        addImpactAudio(o);
    }
    return o;
}

SceneObject& placeExplosiveBarrel(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    spawnModelParts(e, barrelModel(true), &o.transform());
    o.addComponent<BoxCollider>(vec3(0.62f, 0.92f, 0.62f), vec3(0.f, 0.46f, 0.f));
    auto& barrel = o.addComponent<explosive>();
    barrel.spawnobject = barrelRemainsTemplate();
    barrel.explosion = blastTemplate();
    return o;
}

void placeBarrelRow(Engine& e, const std::string& prefix, const vec3& first, const vec3& step, int count) {
    for (int i = 0; i < count; ++i)
        placeExplosiveBarrel(e, prefix + std::to_string(i), first + step * static_cast<float>(i),
                             25.f * static_cast<float>(i));
}

SceneObject& placeFlickeringLamp(Engine& e, const std::string& name, const vec3& at, float yaw, float minI, float maxI) {
    SceneObject& post = placeProp(e, name, lampPostModel(), at, yaw, false);
    post.addComponent<BoxCollider>(vec3(0.3f, 4.f, 0.3f), vec3(0.f, 2.f, 0.f));
    if (Transform* bulb = post.transform().find("LampPost/Light")) {
        auto& l = bulb->object().addComponent<SceneLight>();
        l.color = vec3(1.f, 0.84f, 0.58f);
        l.range = 11.f;
        addFlicker(l, minI, maxI);
    }
    return post;
}

// The script goes on the light's own object, so the two live and go together.
Lightflicker& addFlicker(SceneLight& light, float minI, float maxI) {
    auto& f = light.object().addComponent<Lightflicker>();
    f.minFlickerIntensity = minI;
    f.maxFlickerIntensity = maxI;
    return f;
}

SceneObject& placeRadarDish(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    MeshBuilder mast;
    mast.box(vec3(1.2f, 0.3f, 1.2f), vec3(0.f, 0.15f, 0.f), pal::kConcreteDark);
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.4f, 0.4f}) mast.box(vec3(0.08f, 4.f, 0.08f), vec3(x * 0.6f, 2.15f, z * 0.6f), pal::kSteel);
    mast.box(vec3(0.7f, 0.2f, 0.7f), vec3(0.f, 4.2f, 0.f), pal::kGunmetal);
    meshOn(o, shared(mast));
    o.addComponent<BoxCollider>(vec3(1.2f, 4.3f, 1.2f), vec3(0.f, 2.15f, 0.f));
    SceneObject& dish = e.createObject("Dish", &o.transform());
    dish.transform().setLocalPosition(vec3(0.f, 4.5f, 0.f));
    MeshBuilder d;
    // A shallow bowl tilted up, with its feed on a boom.
    d.add(mesh::cylinder(1.1f, 0.5f, 0.35f, 16), trsMatrix(vec3(0.f, 0.6f, 0.2f), euler(-60.f, 0.f, 0.f)),
          pal::kSteelLight);
    d.box(vec3(0.06f, 0.06f, 1.f), vec3(0.f, 0.9f, 0.55f), pal::kGunmetal, euler(-30.f, 0.f, 0.f));
    d.box(vec3(0.15f, 0.15f, 0.15f), vec3(0.f, 1.15f, 1.0f), pal::kRed);
    d.box(vec3(0.3f, 0.5f, 0.3f), vec3(0.f, 0.25f, 0.f), pal::kGunmetalDark);
    meshOn(dish, shared(d));
    auto& spin = dish.addComponent<Rotate>();
    spin.rotationaxis = vec3(0.f, 1.f, 0.f);
    spin.speed = 1.5f;
    return o;
}

SceneObject& placePaintedSign(Engine& e, const std::string& name, const vec3& at, float yaw, int pixW, int pixH) {
    SceneObject& o = placedObject(e, name, at, yaw);
    MeshBuilder frame;
    for (float x : {-1.1f, 1.1f}) frame.box(vec3(0.1f, 2.6f, 0.1f), vec3(x, 1.3f, 0.f), pal::kGunmetal);
    frame.box(vec3(2.4f, 1.3f, 0.08f), vec3(0.f, 1.95f, -0.02f), pal::kGunmetalDark);
    meshOn(o, shared(frame));
    o.addComponent<BoxCollider>(vec3(2.4f, 2.6f, 0.2f), vec3(0.f, 1.3f, 0.f));
    SceneObject& face = e.createObject("Screen", &o.transform());
    face.transform().setLocalPosition(vec3(0.f, 1.95f, 0.025f));
    face.transform().setLocalRotation(euler(90.f, 0.f, 0.f));
    static const MeshPtr quad = std::make_shared<const MeshData>(mesh::plane(vec2(2.2f, 1.1f)));
    Material m;
    m.unlit = true;  // a lit screen
    meshOn(face, quad, m);
    auto& paint = face.addComponent<ExampleScript>();
    paint.pixWidth = pixW;
    paint.pixHeight = pixH;
    return o;
}

SceneObject& placeShotTarget(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    static const MeshPtr mesh = [] {
        MeshBuilder b;
        b.box(vec3(0.7f, 0.06f, 0.5f), vec3(0.f, 0.03f, 0.f), pal::kGunmetalDark);
        b.box(vec3(0.06f, 0.9f, 0.06f), vec3(0.f, 0.5f, 0.f), pal::kGunmetal);
        // A steel plate with rings painted on its face.
        b.cylinder(0.32f, 0.03f, vec3(0.f, 1.2f, 0.f), pal::kSteelLight, euler(90.f, 0.f, 0.f), 16);
        b.cylinder(0.22f, 0.034f, vec3(0.f, 1.2f, 0.f), pal::kRed, euler(90.f, 0.f, 0.f), 16);
        b.cylinder(0.1f, 0.038f, vec3(0.f, 1.2f, 0.f), rgb(0xF2EEE4), euler(90.f, 0.f, 0.f), 12);
        return shared(b);
    }();
    meshOn(o, mesh);
    o.addComponent<BoxCollider>(vec3(0.7f, 1.55f, 0.5f), vec3(0.f, 0.78f, 0.f));
    o.addComponent<Rigidbody>().mass = kTargetMass;
    addImpactAudio(o);
    return o;
}

SceneObject& placeSwivelSign(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    static const MeshPtr postMesh = [] {
        MeshBuilder b;
        b.box(vec3(0.5f, 0.08f, 0.5f), vec3(0.f, 0.04f, 0.f), pal::kConcreteDark);
        b.cylinder(0.05f, 1.5f, vec3(0.f, 0.8f, 0.f), pal::kGunmetal, quat(1, 0, 0, 0), 8);
        return shared(b);
    }();
    meshOn(o, postMesh);
    o.addComponent<BoxCollider>(vec3(0.5f, 1.6f, 0.5f), vec3(0.f, 0.8f, 0.f));
    SceneObject& board = e.createObject("Swivel", &o.transform());
    board.transform().setLocalPosition(vec3(0.f, 1.9f, 0.f));
    static const MeshPtr faceMesh = [] {
        MeshBuilder b;
        b.box(vec3(1.2f, 0.7f, 0.06f), vec3(0.f), pal::kOliveDark);
        b.box(vec3(1.0f, 0.12f, 0.07f), vec3(0.f, 0.14f, 0.f), rgb(0xF2C14E));
        b.box(vec3(0.7f, 0.08f, 0.07f), vec3(0.f, -0.1f, 0.f), rgb(0xF2EEE4));
        return shared(b);
    }();
    meshOn(board, faceMesh);
    // A drag turns it; it starts facing the way it was placed.
    auto& turn = board.addComponent<rotate>();
    turn.speed = 4;
    turn.friction = 0.5f;
    turn.lerpSpeed = 3.f;
    turn.xDeg = yaw;
    return o;
}

SceneObject& placeFlashBeacon(Engine& e, const std::string& name, const vec3& at, float yaw) {
    SceneObject& o = placedObject(e, name, at, yaw);
    static const MeshPtr mesh = [] {
        MeshBuilder b;
        b.box(vec3(0.3f, 0.06f, 0.3f), vec3(0.f, 0.03f, 0.f), pal::kGunmetalDark);
        b.cylinder(0.035f, 2.4f, vec3(0.f, 1.2f, 0.f), pal::kGunmetal, quat(1, 0, 0, 0), 8);
        b.box(vec3(0.22f, 0.16f, 0.22f), vec3(0.f, 2.48f, 0.f), pal::kGunmetalDark);
        b.box(vec3(0.16f, 0.1f, 0.16f), vec3(0.f, 2.6f, 0.f), rgb(0xFFE7A8));
        return shared(b);
    }();
    meshOn(o, mesh);
    o.addComponent<BoxCollider>(vec3(0.3f, 2.7f, 0.3f), vec3(0.f, 1.35f, 0.f));
    SceneObject& bulb = e.createObject("Flash", &o.transform());
    bulb.transform().setLocalPosition(vec3(0.f, 2.6f, 0.f));
    auto& light = bulb.addComponent<SceneLight>();
    light.color = vec3(1.f, 0.92f, 0.75f);
    light.intensity = 3.f;
    light.range = 0.f;
    // Flashes once as the map opens, then stands dark.
    bulb.addComponent<light_delete>().Light = &light;
    return o;
}

void addImpactAudio(SceneObject& body) {
    // An object that already has a voice keeps it, with its own distances. The impact script is
    // added on every call, so call this once for each object.
    if (!body.getComponent<AudioSource>()) worldVoice(body, 2.f, 40.f);
    body.addComponent<ImpactAudio>().impactSounds = sounds({"impact1", "impact2", "impact3"});
}

}  // namespace sp
