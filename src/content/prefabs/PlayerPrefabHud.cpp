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
#include "platform/ui/Ui.h"

namespace sp::prefab {
namespace {

using ui::Place;

KitTouchButton& touchButton(SceneObject& parent, const std::string& name, const char* icon, const char* button,
                            vec2 anchor, float size, vec2 position) {
    ui::Image& img = ui::makePanel(parent, name, Place::at(anchor, vec2(size), position), gameSprite(icon),
                                   vec4(1.f, 1.f, 1.f, 0.85f));
    auto& b = img.object().addComponent<KitTouchButton>();
    b.button = button;
    b.graphic = &img;
    return b;
}

void buildTouchControls(SceneObject& hud, KitTouchControls& touch, KitLookInput& look, bool pauseButton) {
    // The look pad comes first so the buttons over it catch their presses.
    ui::Image& padImage = ui::makePanel(hud, "LookPad", Place{vec2(0.5f, 0.f), vec2(1.f), vec2(0.5f), vec2(0.f), vec2(0.f)},
                                        vec4(0.f));
    auto& pad = padImage.object().addComponent<KitTouchLookPad>();
    pad.look = &look;
    touch.lookPad = &padImage.object();

    ui::RectTransform& group = ui::makeElement(hud, "TouchControls", Place::fill());
    SceneObject& g = group.object();
    touch.controls = &g;

    ui::Image& base = ui::makePanel(g, "MoveStick", Place::at(vec2(0.f), vec2(220.f), vec2(70.f, 60.f)),
                                    gameSprite("stick_base"), vec4(1.f, 1.f, 1.f, 0.6f));
    ui::Image& knob = ui::makePanel(base.object(), "Knob", Place::center(vec2(100.f)), gameSprite("stick_knob"));
    knob.raycastTarget = false;
    auto& stick = base.object().addComponent<KitTouchStick>();
    stick.radius = 80.f;
    stick.knob = knob.object().getComponent<ui::RectTransform>();

    const vec2 br(1.f, 0.f);
    touchButton(g, "FireButton", "icon_fire", "Attack", br, 150.f, vec2(-60.f, 90.f));
    touchButton(g, "AimButton", "icon_aim", "Aim", br, 100.f, vec2(-240.f, 60.f)).toggle = true;
    touchButton(g, "JumpButton", "icon_jump", "Jump", br, 100.f, vec2(-70.f, 270.f));
    touchButton(g, "ReloadButton", "icon_reload", "Reload", br, 90.f, vec2(-240.f, 190.f));
    touchButton(g, "GrenadeButton", "icon_grenade", "Grenade", br, 90.f, vec2(-360.f, 60.f));
    touchButton(g, "WeaponButton", "icon_weapon", KitArmory::kSwitchButton, br, 90.f, vec2(-360.f, 190.f));
    if (pauseButton) touchButton(g, "PauseButton", "icon_pause", "Pause", vec2(1.f), 80.f, vec2(-20.f, -20.f));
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
    ui::Image& heart = ui::makePanel(hud, "HealthIcon", Place::at(tl, vec2(44.f), vec2(24.f, -20.f)), gameSprite("health_cross"));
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
    ui::Image& nade = ui::makePanel(hud, "GrenadeIcon", Place::at(tl, vec2(36.f), vec2(28.f, -74.f)), gameSprite("icon_grenade"));
    nade.raycastTarget = false;
    readouts.grenadeText = &ui::makeText(hud, "GrenadeText", Place::at(tl, vec2(80.f, 36.f), vec2(72.f, -74.f)), "",
                                         26.f, palette::kAmber, ui::TextAnchor::MiddleLeft);

    // The held weapon, top right under the pause button.
    const vec2 tr(1.f, 1.f);
    readouts.weaponText = &ui::makeText(hud, "WeaponText", Place::at(tr, vec2(300.f, 32.f), vec2(-120.f, -24.f)), "",
                                        24.f, palette::kPaper, ui::TextAnchor::MiddleRight);
    readouts.ammoText = &ui::makeText(hud, "AmmoText", Place::at(tr, vec2(300.f, 40.f), vec2(-120.f, -58.f)), "",
                                      32.f, palette::kAmber, ui::TextAnchor::MiddleRight);
}

}  // namespace sp::prefab
