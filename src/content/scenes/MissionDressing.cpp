#include "content/scenes/MissionDressing.h"

#include <string>
#include <vector>

#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/prefabs/DressingPrefabs.h"
#include "content/scenes/ArenaScene.h"
#include "dressing/Text_balance.h"
#include "dressing/gui_balance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"

namespace sp {
namespace {

namespace pal = palette;

struct Spot {
    vec3 at;
    float yaw;
};

void crates(Engine& e, const std::string& prefix, const std::vector<Spot>& fixed, const std::vector<Spot>& loose) {
    int n = 0;
    for (const Spot& s : fixed) placeCrate(e, prefix + std::to_string(n++), s.at, s.yaw);
    for (const Spot& s : loose) placeCrate(e, prefix + std::to_string(n++), s.at, s.yaw, true);
}

void flicker(Engine& e, const std::vector<std::string>& lamps) {
    for (const std::string& name : lamps) {
        SceneObject* post = e.findAny(name);
        SceneLight* light = post ? post->getComponentInChildren<SceneLight>(true) : nullptr;
        if (light)
            addFlicker(*light, 0.5f, 1.5f);
        else
            logWarning("mission dressing: no lamp '", name, "' to flicker");
    }
}

// A legacy screen plate naming the zone, authored at 1280x720 and scaled to the screen on start.
void zonePlate(Engine& e, const std::string& zone) {
    SceneObject& plate = e.createObject("ZonePlate");
    auto& tex = plate.addComponent<ui::ScreenTexture>();
    tex.sprite = gameSprite("panel");
    tex.pixelInset = Rect{560.f, 684.f, 160.f, 28.f};
    tex.color = vec4(1.f, 1.f, 1.f, 0.55f);
    plate.addComponent<gui_balance>();
    SceneObject& label = e.createObject("ZoneName");
    auto& text = label.addComponent<ui::ScreenText>();
    text.text = zone;
    text.pixelOffset = vec2(640.f, 698.f);
    text.fontSize = 16.f;
    text.bold = true;
    text.alignment = ui::TextAnchor::MiddleCenter;
    text.color = pal::alpha(pal::kPaper, 0.85f);
    text.depth = 1;
    label.addComponent<Text_balance>();
}

}  // namespace

void dressMissionCompound(Engine& e) {
    // By the gate, in throwing range of the start: a crate stack beside a row of three barrels.
    placeBarrelRow(e, "ExplosiveBarrel", vec3(-6.f, 0.f, -26.f), vec3(2.f, 0.f, 0.f), 3);
    crates(e, "BreakableCrate", {{{-8.2f, 0.f, -26.f}, 10.f}, {{0.3f, 0.f, -25.6f}, 35.f}}, {{{-7.f, 0.f, -23.6f}, 5.f}});
    // The courtyard, clear of the guard's round: a barrel pair, a crate and a loose one.
    placeBarrelRow(e, "CourtBarrel", vec3(-5.f, 0.f, 7.5f), vec3(2.f, 0.f, 0.5f), 2);
    crates(e, "CourtCrate", {{{4.f, 0.f, 8.f}, 0.f}}, {{{2.f, 0.f, 4.f}, 40.f}});
    placeBreakableLamp(e, "BreakableLamp0", vec3(-10.f, 0.f, -24.f), 160.f);
    placeBreakableLamp(e, "BreakableLamp1", vec3(10.5f, 0.f, 12.5f), 200.f);
    placeBreakableLamp(e, "BreakableLamp2", vec3(20.f, 0.f, -26.f), 270.f);
    flicker(e, {"Lamp2", "Lamp5"});
    placeRadarDish(e, "RadarMast", vec3(33.f, 0.f, -40.f), 0.f);
    placePaintedSign(e, "NoticeScreen", vec3(4.5f, 0.f, -29.5f), 205.f);
    zonePlate(e, "COMPOUND");
}

void dressMissionYard(Engine& e) {
    // Next to the guard house, ahead of the start: three barrels in a row and the crates by them.
    placeBarrelRow(e, "ExplosiveBarrel", vec3(-32.f, 0.f, -26.f), vec3(2.f, 0.f, 0.2f), 3);
    crates(e, "BreakableCrate", {{{-34.f, 0.f, -26.5f}, 20.f}, {{-25.6f, 0.f, -25.2f}, 70.f}},
           {{{-30.f, 0.f, -23.5f}, 15.f}});
    // The east aisle: a longer chain under the containers.
    placeBarrelRow(e, "AisleBarrel", vec3(11.f, 0.f, -10.f), vec3(0.f, 0.f, 2.f), 4);
    crates(e, "AisleCrate", {{{13.f, 0.f, -9.f}, 0.f}}, {{{9.f, 0.f, -6.f}, 30.f}, {{12.f, 0.f, -3.f}, 60.f}});
    placeBreakableLamp(e, "BreakableLamp0", vec3(-36.f, 0.f, -22.f), 120.f);
    placeBreakableLamp(e, "BreakableLamp1", vec3(9.f, 0.f, -12.f), 270.f);
    placeBreakableLamp(e, "BreakableLamp2", vec3(-20.f, 0.f, 18.f), 90.f);
    flicker(e, {"Lamp1", "Lamp4", "Lamp6"});
    placeRadarDish(e, "RadarMast", vec3(34.f, 0.f, -42.f), 0.f);
    placePaintedSign(e, "NoticeScreen", vec3(-33.f, 0.f, -43.5f), 290.f);
    zonePlate(e, "YARD");
}

void dressArena(Engine& e) {
    const auto& spots = arenaDressingSpots();
    auto at = [&](size_t i) { return spots.at(i); };
    // Along the west and east walls: rows of three a rocket can chain.
    placeBarrelRow(e, "ExplosiveBarrel", at(0).at, vec3(0.f, 0.f, 2.f), 3);
    placeBarrelRow(e, "EastBarrel", at(1).at, vec3(0.f, 0.f, -2.f), 3);
    placeBreakableLamp(e, "BreakableLamp0", at(2).at, at(2).yaw);
    placeBreakableLamp(e, "BreakableLamp1", at(3).at, at(3).yaw);
    // A crate stack with a barrel beside it in the south-west corner, near the start.
    crates(e, "BreakableCrate", {{at(4).at, at(4).yaw}, {at(6).at, at(6).yaw}}, {});
    placeExplosiveBarrel(e, "CornerBarrel", at(4).at + vec3(1.8f, 0.f, 0.f), 0.f);
    placeRadarDish(e, "RadarMast", at(5).at, at(5).yaw);
    placePaintedSign(e, "NoticeScreen", at(7).at, at(7).yaw);
    flicker(e, {"Lamp1", "Lamp2"});
    // By the start: a target to shoot loose before any blast, a sign a drag turns, and a beacon
    // that flashes as the fight opens.
    placeShotTarget(e, "ShotTarget", vec3(2.5f, 0.f, -15.f), 180.f);
    placeSwivelSign(e, "SwivelSign", vec3(-6.5f, 0.f, -14.5f), 200.f);
    placeFlashBeacon(e, "StartBeacon", vec3(-1.8f, 0.f, -16.f));
    zonePlate(e, "ARENA");
}

}  // namespace sp
