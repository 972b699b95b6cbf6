// The player's HUD: hit points, weapon and rounds, the crosshair, and the touch controls.
#include "content/art/Palette.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/prefabs/PlayerPrefab_internal.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitArmory.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayer.h"
#include "platform/kit/KitPlayerHud.h"
#include "platform/kit/KitTouchControls.h"
#include "platform/kit/KitTouchLayout.h"
#include "platform/options/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Ui.h"

namespace sp::prefab {
namespace {

using ui::Place;

// A dark plate behind every icon keeps it readable over the gun and bright sand, and marks how far
// the hit area reaches.
const vec4 kPlate(0.08f, 0.1f, 0.14f, 0.7f);

KitTouchButton& touchButton(SceneObject& parent, const std::string& name, const char* icon, const char* button,
                            const char* control) {
    ui::Image& plate = ui::makePanel(parent, name, Place::center(vec2(100.f)), gameSprite("button_plate"), kPlate);
    ui::Image& img = ui::makePanel(plate.object(), "Icon", Place::fill(12.f), gameSprite(icon),
                                   vec4(1.f, 1.f, 1.f, 0.95f));
    img.preserveAspect = true;
    img.raycastTarget = false;
    plate.object().addComponent<KitTouchLayoutItem>().control = control;
    auto& b = plate.object().addComponent<KitTouchButton>();
    b.button = button;
    b.graphic = &plate;
    return b;
}

void buildTouchControls(SceneObject& hud, KitTouchControls& touch, KitLookInput& look, bool pauseButton) {
    // The look pad comes first so the buttons over it catch their presses.
    ui::Image& padImage = ui::makePanel(hud, "LookPad",
                                        Place{vec2(0.5f, 0.f), vec2(1.f), vec2(0.5f), vec2(0.f), vec2(0.f)}, vec4(0.f));
    auto& pad = padImage.object().addComponent<KitTouchLookPad>();
    pad.look = &look;
    padImage.object().addComponent<KitTouchLayoutItem>().control = "look";
    touch.lookPad = &padImage.object();

    ui::RectTransform& group = ui::makeElement(hud, "TouchControls", Place::fill());
    SceneObject& g = group.object();
    g.addComponent<ui::CanvasGroup>();
    touch.controls = &g;

    // The stick floats: a press anywhere on the thumb's side brings it there.
    ui::Image& zone = ui::makePanel(g, "StickZone", Place{vec2(0.f), vec2(0.5f, 0.8f), vec2(0.5f), vec2(0.f), vec2(0.f)},
                                    vec4(0.f));
    touch.stickZone = zone.object().getComponent<ui::RectTransform>();
    ui::Image& base = ui::makePanel(g, "MoveStick", Place::center(vec2(220.f)), gameSprite("stick_base"),
                                    vec4(1.f, 1.f, 1.f, 0.6f));
    base.raycastTarget = false;
    base.object().addComponent<KitTouchLayoutItem>().control = "stick";
    ui::Image& knob = ui::makePanel(base.object(), "Knob", Place::center(vec2(100.f)), gameSprite("stick_knob"));
    knob.raycastTarget = false;
    auto& stick = zone.object().addComponent<KitTouchStick>();
    stick.radius = 80.f;
    stick.knob = knob.object().getComponent<ui::RectTransform>();
    stick.base = base.object().getComponent<ui::RectTransform>();

    touchButton(g, "FireButton", "icon_fire", "Attack", "fire").look = &look;
    // Tapped on and off like the arena's, unless the player chose to hold it.
    KitTouchButton& aim = touchButton(g, "AimButton", "icon_aim", "Aim", "aim");
    aim.toggle = true;
    aim.toggleOption = &opt::kAimToggleTouch;
    touchButton(g, "JumpButton", "icon_jump", "Jump", "jump");
    touchButton(g, "ReloadButton", "icon_reload", "Reload", "reload");
    touchButton(g, "GrenadeButton", "icon_grenade", "Grenade", "grenade");
    touchButton(g, "WeaponButton", "icon_weapon", KitArmory::kSwitchButton, "weapon");
    if (pauseButton) touchButton(g, "PauseButton", "icon_pause", "Pause", "pause");
}

}  // namespace

void buildHud(SceneObject& body, KitPlayer& player, KitArmory& armory, KitLookInput& look,
              const PlayerPrefabOptions& options) {
    Engine& e = body.engine();
    // A canvas covers the screen wherever its object sits; under the body it goes with the player.
    SceneObject& hud = e.createObject("PlayerHud", &body.transform());
    hud.addComponent<ui::RectTransform>().stretch();
    hud.addComponent<ui::Canvas>().sortOrder = 5;

    auto& readouts = hud.addComponent<KitPlayerHud>();
    readouts.player = &player;
    readouts.armory = &armory;

    auto& touch = hud.addComponent<KitTouchControls>();
    touch.player = &player;
    touch.alwaysShow = options.alwaysShowTouchControls;
    buildTouchControls(hud, touch, look, options.touchPauseButton);

    ui::Image& cross = ui::makePanel(hud, "Crosshair", Place::center(vec2(40.f)), gameSprite("crosshair"));
    cross.raycastTarget = false;
    readouts.crosshair = &cross.object();

    // Hit points, top left.
    const vec2 tl(0.f, 1.f);
    ui::Image& heart = ui::makePanel(hud, "HealthIcon", Place::at(tl, vec2(44.f), vec2(24.f, -20.f)),
                                     gameSprite("health_cross"));
    heart.raycastTarget = false;
    ui::Image& back = ui::makePanel(hud, "HealthBarBack", Place::at(tl, vec2(220.f, 22.f), vec2(80.f, -31.f)),
                                    gameSprite("bar_back"), vec4(1.f, 1.f, 1.f, 0.8f));
    back.raycastTarget = false;
    ui::Image& fill = ui::makePanel(hud, "HealthBar", Place::at(tl, vec2(220.f, 22.f), vec2(80.f, -31.f)),
                                    gameSprite("bar_fill"), palette::kRed);
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.raycastTarget = false;
    readouts.healthBar = &fill;
    readouts.healthText = &ui::makeText(hud, "HealthText", Place::at(tl, vec2(80.f, 40.f), vec2(310.f, -22.f)), "100",
                                        28.f, palette::kPaper, ui::TextAnchor::MiddleLeft);
    // Grenades left, under the hit points: they are thrown without being held.
    ui::Image& nade = ui::makePanel(hud, "GrenadeIcon", Place::at(tl, vec2(36.f), vec2(28.f, -74.f)),
                                    gameSprite("icon_grenade"));
    nade.raycastTarget = false;
    readouts.grenadeText = &ui::makeText(hud, "GrenadeText", Place::at(tl, vec2(80.f, 36.f), vec2(72.f, -74.f)), "", 26.f,
                                         palette::kAmber, ui::TextAnchor::MiddleLeft);

    // The held weapon, top right under the pause button.
    const vec2 tr(1.f, 1.f);
    readouts.weaponText = &ui::makeText(hud, "WeaponText", Place::at(tr, vec2(300.f, 32.f), vec2(-150.f, -24.f)), "",
                                        24.f, palette::kPaper, ui::TextAnchor::MiddleRight);
    readouts.ammoText = &ui::makeText(hud, "AmmoText", Place::at(tr, vec2(300.f, 40.f), vec2(-150.f, -58.f)), "", 32.f,
                                      palette::kAmber, ui::TextAnchor::MiddleRight);
}

}  // namespace sp::prefab
