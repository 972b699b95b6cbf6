// The arena's player: its body and camera rig, the HUD with its readouts and touch controls, and
// the pause menu over them.
#include <string>

#include "arena/Crosshair.h"
#include "arena/DeathNotice.h"
#include "arena/Health.h"
#include "arena/Health_BlackTexture.h"
#include "arena/Listener_Control.h"
#include "arena/Pause.h"
#include "arena/WeaponManager.h"
#include "content/art/Palette.h"
#include "content/prefabs/ArenaPrefabs.h"
#include "content/prefabs/ArenaPrefabs_internal.h"
#include "content/prefabs/Assets.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/camera/CameraEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gamepad.h"
#include "platform/kit/KitLookInput.h"
#include "platform/kit/KitPlayerMotor.h"
#include "platform/kit/KitTouchControls.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/scene/PhysicsComponents.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/ScreenElements.h"
#include "platform/ui/Ui.h"

namespace sp {
namespace {

using ui::Place;

constexpr float kRadius = 0.4f;
// The body's origin is its middle, half of kHeight above the feet. kEye is measured from there, so
// the camera sits 0.9 + 0.7 = 1.6 above the ground; change these values together.
constexpr float kHeight = 1.8f;
constexpr float kCentreHeight = 0.9f;
constexpr float kEye = 0.7f;
// The weapons write sensitivities of 3 to 15; this turns them into degrees per look unit.
constexpr float kLookScale = 0.2f;

// A touch button that presses a keyboard key (the weapon keys have no named button).
class TouchKey : public Component {
public:
    // Key name carried by both events. It has to be set after the component is added, as the
    // weapon keys below do.
    std::string key;
    void onPointerDown(const PointerEvent&) override { send(InputEvent::Kind::KeyDown); }
    void onPointerUp(const PointerEvent&) override { send(InputEvent::Kind::KeyUp); }

private:
    // Queues the press or release as keyboard input, so a touch reaches the weapons by the same
    // route as a real key. Press and release carry the same name, which lets the key come up
    // again.
    void send(InputEvent::Kind kind) {
        InputEvent ev;
        ev.kind = kind;
        ev.name = key;
        engine().input().queue(ev);
    }
};

// The number keys' hint (and its picture) is for a keyboard: it goes once a finger or a pad has played. The text's
// object stays active (the weapon switcher switches it on); only its drawing is left out.
class KeyboardHint : public Component {
public:
    void lateUpdate() override {
        Engine& e = engine();
        const Gamepad* pad = Gamepad::of(e);
        const bool keyboard = !e.input().touchSupported() && !e.app().isMobilePlatform() && !(pad && pad->inUse());
        if (auto* t = object().getComponent<ui::ScreenElement>()) t->setEnabled(keyboard);
    }
};

// The rounds readout's picture is the weapon in hand; holstered, there is none.
class DrawnWeaponIcon : public Component {
public:
    Ref<SceneObject> weapons[3];
    ui::Sprite icons[3];
    void lateUpdate() override {
        auto* t = object().getComponent<ui::ScreenTexture>();
        if (!t) return;
        int drawn = -1;
        for (int i = 0; i < 3; ++i)
            if (SceneObject* w = weapons[i].get(); w && w->activeSelf()) drawn = i;
        t->color.w = drawn < 0 ? 0.f : 1.f;
        if (drawn >= 0) t->sprite = icons[drawn];
    }
};

std::shared_ptr<const AnimClip> dieClip() {
    auto c = std::make_shared<AnimClip>("Die", 0.9f, WrapMode::Once);
    // The first key equals the camera rig's resting position, so the fall starts without a jump.
    // The view then drops from 0.7 above the body's middle to 0.55 below it, about 0.35 above the
    // ground.
    c->addPosition("", 0.f, vec3(0.f, kEye, 0.f));
    c->addPosition("", 0.9f, vec3(0.f, -0.55f, 0.1f));
    c->addRotation("", 0.f, quat(1.f, 0.f, 0.f, 0.f));
    // Rolls the view 75 degrees on its side over the same 0.9 seconds as the drop.
    c->addRotation("", 0.9f, fromEuler(vec3(-15.f, 0.f, 75.f)));
    return c;
}

SceneObject& screenPicture(SceneObject& parent, const char* name, const char* sprite, vec2 anchor, const Rect& inset) {
    SceneObject& o = parent.engine().createObject(name, &parent.transform());
    auto& t = o.addComponent<ui::ScreenTexture>();
    t.anchor = anchor;
    t.pixelInset = inset;
    t.sprite = gameSprite(sprite);
    t.scaleWithScreen = true;
    o.setActive(false);
    return o;
}

ui::ScreenText& screenText(SceneObject& parent, const char* name, const std::string& text, vec2 anchor, vec2 offset,
                           float size, ui::TextAnchor align, const vec4& colour) {
    SceneObject& o = parent.engine().createObject(name, &parent.transform());
    auto& t = o.addComponent<ui::ScreenText>();
    t.text = text;
    t.anchor = anchor;
    t.scaleWithScreen = true;
    t.pixelOffset = offset;
    t.fontSize = size;
    t.alignment = align;
    t.color = colour;
    t.bold = true;
    o.setActive(false);
    return t;
}

ui::Image& touchButton(SceneObject& parent, const std::string& name, const char* icon, vec2 anchor, float size, vec2 at) {
    return ui::makePanel(parent, name, Place::at(anchor, vec2(size), at), gameSprite(icon), vec4(1.f, 1.f, 1.f, 0.85f));
}

void touchControls(SceneObject& gui, KitLookInput& look, bool alwaysShow) {
    Engine& e = gui.engine();
    ui::Canvas& canvas = ui::makeCanvas(e, "ArenaTouch", 5);
    // Fire, aim and reload stay live under the sniper's scope picture, so they are drawn over it.
    canvas.overImmediateGui = true;
    canvas.transform().setParent(&gui.transform(), false);
    SceneObject& root = canvas.object();
    auto& touch = root.addComponent<KitTouchControls>();
    touch.alwaysShow = alwaysShow;

    ui::Image& padImage = ui::makePanel(root, "LookPad",
                                        Place{vec2(0.5f, 0.f), vec2(1.f), vec2(0.5f), vec2(0.f), vec2(0.f)}, vec4(0.f));
    auto& pad = padImage.object().addComponent<KitTouchLookPad>();
    pad.look = &look;
    touch.lookPad = &padImage.object();

    SceneObject& g = ui::makeElement(root, "TouchControls", Place::fill()).object();
    touch.controls = &g;
    ui::Image& base = ui::makePanel(g, "MoveStick", Place::at(vec2(0.f), vec2(220.f), vec2(70.f, 60.f)),
                                    gameSprite("stick_base"), vec4(1.f, 1.f, 1.f, 0.6f));
    ui::Image& knob = ui::makePanel(base.object(), "Knob", Place::center(vec2(100.f)), gameSprite("stick_knob"));
    knob.raycastTarget = false;
    auto& stick = base.object().addComponent<KitTouchStick>();
    stick.radius = 80.f;
    stick.knob = knob.object().getComponent<ui::RectTransform>();

    const vec2 br(1.f, 0.f);
    // Pause sits top centre: the canvas grows with the screen while the rounds readout at the top
    // right keeps its pixel size, so a corner button would cover it on large screens. Landscape
    // cut-outs sit at the sides, never there.
    const vec2 topCentre(0.5f, 1.f);
    struct Named {
        const char* object;
        const char* icon;
        const char* button;
        float size;
        vec2 anchor;
        vec2 at;
    };
    // Aim is tapped once to raise and once to lower, as the rifles toggle on each press. Sizes and
    // gaps hold a finger on the smallest phone (9 mm and 2 mm there are 114 and 25 units).
    const float gap = ui::kFingerGapUnits;
    for (const Named& b : {Named{"FireButton", "icon_fire", "Attack", 150.f, br, vec2(-40.f, 70.f)},
                           Named{"AimButton", "icon_aim", "Aim", 128.f, br, vec2(-190.f - gap, 40.f)},
                           Named{"ReloadButton", "icon_reload", "Reload", 128.f, br, vec2(-190.f - gap, 168.f + gap)},
                           Named{"PauseButton", "icon_pause", "Pause", ui::kFingerUnits, topCentre, vec2(0.f, -12.f)}}) {
        ui::Image& img = touchButton(g, b.object, b.icon, b.anchor, b.size, b.at);
        auto& kb = img.object().addComponent<KitTouchButton>();
        kb.button = b.button;
        kb.graphic = &img;
    }
    const char* icons[3] = {"rifle_icon", "sniper_icon", "rocket_icon"};
    // Right to left from the corner, a finger's size and gap each, clear of the pause button.
    constexpr float kKeyWidth = 160.f;
    for (int i = 0; i < 3; ++i) {
        ui::Image& img = ui::makePanel(g, "WeaponKey" + std::to_string(i + 1),
                                       Place::at(vec2(1.f, 1.f), vec2(kKeyWidth, ui::kFingerUnits),
                                                 vec2(-20.f - (kKeyWidth + gap) * static_cast<float>(2 - i), -12.f)),
                                       gameSprite(icons[i]), vec4(1.f, 1.f, 1.f, 0.85f));
        img.preserveAspect = true;
        img.object().addComponent<TouchKey>().key = std::to_string(i + 1);
    }
}

SceneObject& hud(Engine& e, Health& health, KitLookInput& look, bool alwaysShowTouch) {
    SceneObject& gui = e.createObject("gui");
    namespace pal = palette;
    // Screen anchors: (0, 0) is the top left. Health and the weapon keys' hint go top left, the
    // rounds top right, clear of the touch controls along the bottom.
    screenPicture(gui, "hptexture", "health_cross", vec2(0.f), Rect{24.f, 20.f, 52.f, 52.f});
    health.HP = &screenText(gui, "hptext", "100", vec2(0.f), vec2(86.f, 18.f), 44.f, ui::TextAnchor::UpperLeft,
                            pal::kPaper);
    // Under the touch pause button's row (116 high from 12 down), which it would reach into.
    screenPicture(gui, "grentexture", "rocket_icon", vec2(0.f), Rect{24.f, 128.f, 96.f, 48.f})
        .addComponent<KeyboardHint>();
    screenText(gui, "grentext", "1 RIFLE   2 SNIPER   3 ROCKETS   0 HOLSTER", vec2(0.f), vec2(128.f, 140.f), 20.f,
               ui::TextAnchor::UpperLeft, pal::alpha(pal::kPaper, 0.8f))
        .object()
        .addComponent<KeyboardHint>();
    // Left of the widest readout ("30/120" at 44 px), with a gap.
    // The rounds readout sits under the touch weapon keys (116 high from 12 down).
    auto& drawn = screenPicture(gui, "pattexture", "rifle_icon", vec2(1.f, 0.f), Rect{-360.f, 166.f, 128.f, 64.f})
                      .addComponent<DrawnWeaponIcon>();
    const char* icons[3] = {"rifle_icon", "sniper_icon", "rocket_icon"};
    for (int i = 0; i < 3; ++i) drawn.icons[i] = gameSprite(icons[i]);
    screenText(gui, "pattext", "AMMO", vec2(1.f, 0.f), vec2(-36.f, 154.f), 20.f, ui::TextAnchor::UpperRight,
               pal::alpha(pal::kPaper, 0.8f));
    touchControls(gui, look, alwaysShowTouch);
    return gui;
}

}  // namespace

ArenaPlayer buildArenaPlayer(Engine& e, const vec3& feet, float yaw, bool alwaysShowTouch) {
    ArenaPlayer out;
    SceneObject& body = e.createObject("Player");
    body.setActive(false);
    body.setTag("Player");
    body.setLayer(kLayerPlayer);
    body.transform().setPosition(feet + kUp * kCentreHeight);
    body.transform().setEulerAngles(vec3(0.f, yaw, 0.f));
    body.addComponent<CapsuleCollider>(kRadius, kHeight);
    auto& cc = body.addComponent<CharacterController>();
    cc.radius = kRadius;
    cc.height = kHeight;
    auto& motor = body.addComponent<KitPlayerMotor>();
    motor.footstepClip = gameSound("footstep");
    body.addComponent<AudioSource>();
    auto& turn = body.addComponent<LookSensitivity>();
    turn.axes = LookAxes::Horizontal;
    turn.sensitivityX = 15.f;
    turn.sensitivityScale = kLookScale;
    auto& health = body.addComponent<Health>();
    auto& fade = body.addComponent<Health_BlackTexture>();
    // After the fade, so its words are drawn over it.
    auto& notice = body.addComponent<DeathNotice>();
    notice.health = &health;
    notice.fade = &fade;
    out.body = &body;
    out.health = &health;

    SceneObject& rig = e.createObject("camera", &body.transform());
    rig.transform().setLocalPosition(vec3(0.f, kEye, 0.f));
    rig.addComponent<Animation>().addClip(dieClip());
    health.camera = &rig;

    SceneObject& cam = e.createObject("MainCamera", &rig.transform());
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<SceneCamera>();
    camera.fieldOfView = 60.f;
    camera.nearPlane = 0.05f;
    cam.addComponent<AudioListener>();
    cam.addComponent<Listener_Control>();
    // The look input hands touch look to the axes before the look turns by them.
    auto& look = cam.addComponent<KitLookInput>();
    auto& pitch = cam.addComponent<LookSensitivity>();
    pitch.axes = LookAxes::Vertical;
    pitch.sensitivityX = pitch.sensitivityY = 10.f;
    pitch.sensitivityScale = kLookScale;
    cam.addComponent<Crosshair>().crosshairTexture = gameSprite("crosshair").image;
    cam.addComponent<CameraBlur>().setEnabled(false);
    out.camera = &cam;

    SceneObject& gui = hud(e, health, look, alwaysShowTouch);
    out.gui = &gui;
    arena_prefab::buildWeapons(cam, gui, out);
    if (auto* drawn = gui.getComponentInChildren<DrawnWeaponIcon>(true); drawn && out.manager) {
        drawn->weapons[0] = out.manager->weapon1.get();
        drawn->weapons[1] = out.manager->weapon2.get();
        drawn->weapons[2] = out.manager->weapon3.get();
    }

    SceneObject& pauseObject = e.createObject("ArenaPause");
    auto& pause = pauseObject.addComponent<Pause>();
    pause.weapons = out.weapons;
    pause.gui = &gui;
    out.pause = &pause;
    body.setActive(true);
    return out;
}

}  // namespace sp
