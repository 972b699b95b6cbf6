#include "content/scenes/MissionHud.h"

#include <memory>
#include <string>

#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "frontend/SettingsScreen.h"
#include "platform/anim/AnimClip.h"
#include "platform/anim/scene/AnimationComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/Font.h"
#include "platform/ui/Ui.h"

namespace sp {
namespace {

namespace pal = palette;
using ui::Place;

const vec4 kDim(0.02f, 0.03f, 0.05f, 0.62f);
const vec2 kTopCentre(0.5f, 1.f);
using ui::kFingerUnits;

// Plays the effect clip whenever the picture is enabled, so a fresh copy pops in by itself.
class EffectAutoPlay : public Component {
public:
    // Without an Animation on the same object this does nothing, and the picture simply stays at
    // its normal size.
    void onEnable() override {
        if (auto* a = object().getComponent<Animation>()) a->play(kEffectClip);
    }
};

ui::Text& label(SceneObject& parent, const std::string& name, const Place& place, const std::string& text, float size,
                const vec4& colour, ui::TextAnchor align = ui::TextAnchor::MiddleCenter, bool bold = true) {
    ui::Text& t = ui::makeText(parent, name, place, text, size, colour, align);
    t.bold = bold;
    return t;
}

// Returns only the Button, with no click action attached. The skin and label styling are finished
// here because callers do not get the image or label back.
ui::Button& button(SceneObject& parent, const std::string& name, const std::string& text, const Place& place,
                   const vec4& tint, float fontSize = 28.f) {
    ui::ButtonParts b = ui::makeButton(parent, name, text, place, tint, fontSize);
    b.image->sprite = gameSprite("button");
    b.label->bold = true;
    b.label->color = pal::kPaper;
    return *b.button;
}

// Serves as the root of each dialog, so switching this one object on or off shows or hides the
// shade together with everything on it.
ui::Image& dim(SceneObject& parent, const std::string& name) {
    ui::Image& d = ui::makePanel(parent, name, Place::fill(), kDim);
    return d;  // a raycast target: presses do not reach the game under an open dialog
}

void topBar(SceneObject& root, MissionHud& hud) {
    ui::Image& bar = ui::makePanel(root, "TopBar", Place::at(kTopCentre, vec2(380.f, 74.f), vec2(0.f, -10.f)),
                                   gameSprite("panel"), vec4(1.f, 1.f, 1.f, 0.85f));
    bar.raycastTarget = false;
    SceneObject& b = bar.object();
    label(b, "TimeCaption", Place::at(vec2(0.f, 1.f), vec2(170.f, 22.f), vec2(14.f, -6.f)), "TIME LEFT", 15.f,
          pal::kSteelLight, ui::TextAnchor::MiddleLeft);
    hud.timerText = &label(b, "TimerText", Place::at(vec2(0.f, 0.f), vec2(170.f, 44.f), vec2(14.f, 6.f)), "0: 0", 34.f,
                           pal::kPaper, ui::TextAnchor::MiddleLeft);
    ui::Image& split = ui::makePanel(b, "Divider", Place::center(vec2(2.f, 50.f)), pal::alpha(pal::kPaper, 0.3f));
    split.raycastTarget = false;
    label(b, "KillCaption", Place::at(vec2(1.f, 1.f), vec2(170.f, 22.f), vec2(-14.f, -6.f)), "KILLS", 15.f,
          pal::kSteelLight, ui::TextAnchor::MiddleRight);
    hud.text_kill = &label(b, "text_kill", Place::at(vec2(1.f, 0.f), vec2(170.f, 44.f), vec2(-14.f, 6.f)), "0 / 0", 34.f,
                           pal::kAmber, ui::TextAnchor::MiddleRight);
}

void pauseButton(SceneObject& root, MissionHud& hud) {
    ui::ButtonParts b = ui::makeButton(root, "Pause_button", "",
                                       Place::at(vec2(1.f), vec2(kFingerUnits), vec2(-14.f, -10.f)),
                                       vec4(1.f, 1.f, 1.f, 0.9f));
    b.image->sprite = gameSprite("icon_pause");
    b.image->preserveAspect = true;
    hud.Pause_button = b.button;
}

void waveBanner(SceneObject& root, MissionHud& hud) {
    // The lane puts the banner above the crosshair; the banner itself runs along its middle from
    // off the left edge (-900) to off the right (900).
    ui::RectTransform& lane = ui::makeElement(root, "WaveLane",
                                              Place::at(vec2(0.5f), vec2(1280.f, 110.f), vec2(0.f, 150.f)));
    ui::Image& banner = ui::makePanel(lane.object(), "waveIndicator",
                                      Place::center(vec2(520.f, 100.f), vec2(-900.f, 0.f)), gameSprite("wave_banner"));
    banner.raycastTarget = false;
    label(banner.object(), "WaveText", Place::fill(), "WAVE1", 54.f, pal::kPaper);
    hud.waveIndicator = &banner.object();
}

void rewardedOffer(SceneObject& root, MissionHud& hud) {
    SceneObject& d = dim(root, "rewardedDialog").object();
    // Child 0: the window; child 1: the ring the countdown fills; child 2: the watch button.
    ui::Image& window = ui::makePanel(d, "OfferWindow", Place::center(vec2(520.f, 480.f), vec2(0.f, -10.f)),
                                      gameSprite("dialog"));
    label(window.object(), "OfferTitle", Place::at(kTopCentre, vec2(460.f, 50.f), vec2(0.f, -34.f)), "LOW HEALTH", 40.f,
          pal::kRed);
    // Under the window's divider line, which runs about 88 units below its top.
    label(window.object(), "OfferText", Place::at(kTopCentre, vec2(440.f, 36.f), vec2(0.f, -114.f)),
          "Watch a video to heal +80", 24.f, pal::kPaper, ui::TextAnchor::MiddleCenter, false);

    ui::Image& track = ui::makePanel(window.object(), "RingTrack", Place::center(vec2(170.f), vec2(0.f, 10.f)),
                                     gameSprite("countdown_ring"), pal::alpha(pal::kPaper, 0.15f));
    track.raycastTarget = false;
    ui::Image& ring = ui::makePanel(d, "CountdownRing", Place::center(vec2(170.f), vec2(0.f, 0.f)),
                                    gameSprite("countdown_ring"), pal::kAmber);
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.fillAmount = 0.f;
    ring.raycastTarget = false;
    ui::Image& cross = ui::makePanel(ring.object(), "HealIcon", Place::center(vec2(84.f)), gameSprite("health_cross"));
    cross.raycastTarget = false;
    hud.rewardedRing = &ring;

    hud.GiveReward = &button(d, "GiveReward", "WATCH  +80", Place::center(vec2(300.f, kFingerUnits), vec2(0.f, -160.f)),
                             pal::kGreen, 30.f);
    hud.rewardedDialog = &d;
    d.setActive(false);
}

void pauseDialog(SceneObject& root, MissionHud& hud) {
    SceneObject& d = dim(root, "game_pause_dialog").object();
    // Buttons a finger hits on the smallest phone (9 mm is 114 units where the canvas is 57 mm
    // high), 2 mm apart, two by two under the window's divider line: four in a column would fill
    // the screen's height and run into the window's corners.
    constexpr float kGap = 26.f, kWide = 320.f;
    constexpr float kColumn = 0.5f * (kWide + kGap), kRow = 0.5f * (kFingerUnits + kGap);
    ui::Image& window = ui::makePanel(d, "PauseWindow", Place::center(vec2(800.f, 460.f)), gameSprite("dialog"));
    SceneObject& w = window.object();
    label(w, "PauseTitle", Place::at(kTopCentre, vec2(400.f, 60.f), vec2(0.f, -30.f)), "PAUSED", 48.f, pal::kGold);
    // The rows sit a little below the middle, clear of the title band.
    const float top = kRow - 40.f, bottom = -kRow - 40.f;
    const vec2 size(kWide, kFingerUnits);
    hud.Resume_button = &button(w, "Resume_button", "RESUME", Place::center(size, vec2(-kColumn, top)), pal::kGreen,
                                32.f);
    hud.Restart_gamepause = &button(w, "Restart_gamepause", "RESTART", Place::center(size, vec2(kColumn, top)),
                                    pal::kOrange);
    hud.Mainmenu_pause = &button(w, "Mainmenu_pause", "MAIN MENU", Place::center(size, vec2(-kColumn, bottom)),
                                 pal::kSlateLight);
    // The mission stays paused under the settings; closing them shows this dialog again.
    Engine* e = &root.engine();
    button(w, "SettingsButton", "SETTINGS", Place::center(size, vec2(kColumn, bottom)), pal::kSteel).onClick.add([e] {
        SettingsScreen::open(*e);
    });
    hud.game_pause_dialog = &d;
    d.setActive(false);
}

ui::Text& scoreRow(SceneObject& parent, const std::string& name, const char* caption, const char* icon, float y) {
    ui::RectTransform& row = ui::makeElement(parent, name + "Row",
                                             Place::at(kTopCentre, vec2(420.f, 40.f), vec2(0.f, y)));
    SceneObject& r = row.object();
    if (icon) {
        ui::Image& i = ui::makePanel(r, "Icon", Place::at(vec2(0.f, 0.5f), vec2(34.f), vec2(0.f, 0.f)), gameSprite(icon));
        i.preserveAspect = true;
        i.raycastTarget = false;
    }
    label(r, "Caption", Place::at(vec2(0.f, 0.5f), vec2(240.f, 40.f), vec2(46.f, 0.f)), caption, 24.f, pal::kSteelLight,
          ui::TextAnchor::MiddleLeft, false);
    return label(r, name, Place::at(vec2(1.f, 0.5f), vec2(160.f, 40.f)), "0", 28.f, pal::kPaper,
                 ui::TextAnchor::MiddleRight);
}

void resultDialog(SceneObject& root, MissionHud& hud) {
    SceneObject& d = dim(root, "game_over_dialog").object();

    // Child 0: the window with the headline and the score board.
    ui::Image& window = ui::makePanel(d, "ResultWindow", Place::center(vec2(560.f, 560.f), vec2(0.f, -20.f)),
                                      gameSprite("dialog"));
    SceneObject& w = window.object();
    ui::Image& headline = ui::makePanel(w, "game_over_dialog_image",
                                        Place::at(kTopCentre, vec2(520.f, 104.f), vec2(0.f, 40.f)),
                                        missionHeadlineSprite(true));
    headline.preserveAspect = true;
    headline.raycastTarget = false;
    hud.game_over_dialog_image = &headline;
    hud.game_overTimer = &scoreRow(w, "game_overTimer", "MISSION TIME", nullptr, -165.f);
    hud.game_overTotolKill = &scoreRow(w, "game_overTotolKill", "KILLS", nullptr, -220.f);
    hud.game_overHeadShot = &scoreRow(w, "game_overHeadShot", "HEADSHOTS", nullptr, -275.f);
    hud.game_overReward = &scoreRow(w, "game_overReward", "COINS EARNED", "coin", -330.f);
    hud.game_overReward->color = pal::kGold;
    // Dim slots under the stars, so a loss (which hides the stars) shows none earned rather than
    // an empty band. The badge sits at (0, 168) on the dialog, the window 20 below its centre.
    ui::RectTransform& slots = ui::makeElement(w, "StarSlots", Place::center(vec2(300.f, 90.f), vec2(0.f, 128.f)));
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 78.f : 60.f;
        ui::Image& s = ui::makePanel(slots.object(), "Slot" + std::to_string(i),
                                     Place::center(vec2(size),
                                                   vec2(-80.f + 80.f * static_cast<float>(i), i == 1 ? 8.f : 0.f)),
                                     gameSprite("star"), vec4(0.f, 0.f, 0.f, 0.45f));
        s.raycastTarget = false;
    }

    // Child 1: the buttons; Next comes first so it is what hides after the last level.
    ui::RectTransform& buttons = ui::makeElement(d, "ResultButtons",
                                                 Place::center(vec2(560.f, kFingerUnits), vec2(0.f, -240.f)));
    SceneObject& b = buttons.object();
    hud.Next_button = &button(b, "Next_button", "NEXT",
                              Place::at(vec2(1.f, 0.5f), vec2(150.f, kFingerUnits), vec2(-20.f, 0.f)), pal::kGreen, 32.f);
    hud.Restart_gameOver = &button(b, "Restart_gameOver", "RESTART", Place::center(vec2(150.f, kFingerUnits)),
                                   pal::kOrange);
    hud.Mainmenu_gameover = &button(b, "Mainmenu_gameover", "MENU",
                                    Place::at(vec2(0.f, 0.5f), vec2(150.f, kFingerUnits), vec2(20.f, 0.f)),
                                    pal::kSlateLight);

    // Child 2: the reward badge; the stars go after a loss.
    ui::RectTransform& badge = ui::makeElement(d, "ResultBadge", Place::center(vec2(300.f, 90.f), vec2(0.f, 168.f)));
    ui::RectTransform& stars = ui::makeElement(badge.object(), "Stars", Place::fill());
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 78.f : 60.f;
        ui::Image& s = ui::makePanel(stars.object(), "Star" + std::to_string(i),
                                     Place::center(vec2(size),
                                                   vec2(-80.f + 80.f * static_cast<float>(i), i == 1 ? 8.f : 0.f)),
                                     gameSprite("star"));
        s.raycastTarget = false;
    }
    hud.game_over_dialog = &d;
    d.setActive(false);
}

std::shared_ptr<AnimClip> effectClip() {
    auto clip = std::make_shared<AnimClip>(kEffectClip, kEffectSeconds);
    // Pop in past full size, settle, hang, then shrink away before the copy is removed.
    const std::pair<float, float> keys[] = {
        {0.f, 0.2f}, {0.16f, 1.18f}, {0.28f, 1.f}, {1.1f, 1.f}, {kEffectSeconds, 0.f}};
    for (const auto& [t, s] : keys) clip->addScale("", t, vec3(s, s, 1.f));
    return clip;
}

}  // namespace

// The single place that ties the outcome to a headline picture, used for the dialog's first state
// as well.
ui::Sprite missionHeadlineSprite(bool won) { return gameSprite(won ? "mission_complete" : "mission_failed"); }

// The function inside runs for each copy made. It starts as the coin picture, and a different
// effect needs its sprite set on the copy.
Template effectPictureTemplate() {
    return {"EffectPicture", [](SceneObject& root) {
                auto& rt = root.addComponent<ui::RectTransform>();
                Place::center(vec2(220.f, 110.f), vec2(0.f, 0.f)).applyTo(rt);
                auto& img = root.addComponent<ui::Image>();
                img.sprite = gameSprite("coin9");
                img.preserveAspect = true;
                img.raycastTarget = false;
                root.addComponent<Animation>().addClip(effectClip());
                // Added last, so the Animation and its clip are already there when onEnable looks
                // for them.
                root.addComponent<EffectAutoPlay>();
            }};
}

MissionHud buildMissionHud(Engine& engine) {
    MissionHud hud;
    // Above the player's HUD (5) so open dialogs cover its readouts and catch every press.
    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas", 10);
    SceneObject& root = canvas.object();
    hud.canvas = &root;

    topBar(root, hud);
    pauseButton(root, hud);
    // Coin and head-shot pictures appear here, right of the crosshair.
    hud.effectsPanel =
        &ui::makeElement(root, "EffectsPanal", Place::center(vec2(300.f, 240.f), vec2(250.f, 40.f))).object();
    waveBanner(root, hud);
    rewardedOffer(root, hud);
    pauseDialog(root, hud);
    resultDialog(root, hud);
    return hud;
}

}  // namespace sp
