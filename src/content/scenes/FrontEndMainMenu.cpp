// Scene 1: the main menu over the yard. Play, rate, more apps and quit (through its question), and
// the ad consent question, which waits here for the player on the first run.
#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndMenu_internal.h"
#include "frontend/MainMenuScene.h"
#include "frontend/SettingsScreen.h"
#include "frontend/UserConscent.h"
#include "ids/GameIds.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"

namespace sp {
namespace {

namespace pal = palette;
using frontend_menu::button;
using frontend_menu::label;
using ui::Place;

// Above the menu's own canvas, so the question covers its buttons.
constexpr int kConsentSortOrder = 10;

// The icon ignores presses so that they reach the button it sits on, and it keeps its proportions
// whatever box it is given.
void icon(SceneObject& parent, const char* sprite, const Place& place, const vec4& colour = vec4(1.f)) {
    ui::Image& img = ui::makePanel(parent, "Icon", place, gameSprite(sprite), colour);
    img.preserveAspect = true;
    img.raycastTarget = false;
}

// An icon button with a caption under it, for the menu's smaller actions.
ui::ButtonParts iconButton(SceneObject& parent, const std::string& name, const char* sprite, const std::string& caption,
                           vec2 at, AudioSource* click, std::function<void()> op) {
    ui::ButtonParts b = button(parent, name, "", Place::at(vec2(0.5f, 0.f), vec2(ui::kFingerUnits), at), pal::kSlateLight,
                               click, std::move(op));
    icon(b.button->object(), sprite, Place::center(vec2(64.f)), pal::kPaper);
    label(b.button->object(), "Caption", Place::at(vec2(0.5f, 0.f), vec2(160.f, 30.f), vec2(0.f, -34.f)), caption, 20.f,
          pal::kPaper);
    return b;
}

void menuButtons(SceneObject& root, MainMenuScene& menu, AudioSource& click, SceneObject& exitDialog) {
    Ref<MainMenuScene> m = &menu;
    auto call = [m](void (MainMenuScene::*op)()) {
        return [m, op] {
            if (MainMenuScene* s = m.get()) (s->*op)();
        };
    };
    // Finger-sized on the smallest phone, stacked up from the icon row with a finger's gap.
    ui::ButtonParts play = button(root, "Playbutton", "PLAY",
                                  Place::at(vec2(0.5f, 0.f), vec2(380.f, ui::kFingerUnits),
                                            vec2(0.f, 40.f + ui::kFingerStep)),
                                  pal::kOrange, nullptr, call(&MainMenuScene::Playbutton), 48.f);
    icon(play.button->object(), "icon_play", Place::at(vec2(0.f, 0.5f), vec2(60.f), vec2(34.f, 0.f)), pal::kPaper);

    // The arena is a mode of its own, outside the mission flow.
    Ref<SceneObject> self = &root;
    button(
        root, "ArenaButton", "ARENA",
        Place::at(vec2(0.5f, 0.f), vec2(300.f, ui::kFingerUnits), vec2(0.f, 40.f + 2.f * ui::kFingerStep)),
        pal::kSlateLight, &click,
        [self] {
            if (SceneObject* r = self.get()) r->engine().loadScene(ids::kArenaScene);
        },
        34.f);

    iconButton(root, "Button_Rateus", "icon_rate", "RATE US", vec2(-200.f, 40.f), nullptr,
               call(&MainMenuScene::Button_Rateus));
    iconButton(root, "MoreAppsLink", "icon_more", "MORE GAMES", vec2(0.f, 40.f), nullptr,
               call(&MainMenuScene::MoreAppsLink));
    Ref<SceneObject> question = &exitDialog;
    iconButton(root, "ExitButton", "icon_quit", "QUIT", vec2(200.f, 40.f), &click, [question] {
        if (SceneObject* q = question.get()) q->setActive(true);
    });
    Engine* e = &root.engine();
    button(
        root, "SettingsButton", "SETTINGS", Place::at(vec2(1.f), vec2(200.f, ui::kFingerUnits), vec2(-24.f, -24.f)),
        pal::kSlateLight, &click, [e] { SettingsScreen::open(*e); }, 26.f);
}

SceneObject& exitQuestion(SceneObject& root, MainMenuScene& menu, AudioSource& click) {
    frontend_menu::Modal d = frontend_menu::modal(root, "ExitDialog", vec2(600.f, 380.f));
    SceneObject& w = *d.window;
    label(w, "Heading", Place::at(vec2(0.5f, 1.f), vec2(540.f, 60.f), vec2(0.f, -34.f)), "LEAVING SO SOON?", 38.f,
          pal::kGold);
    ui::makeText(w, "Message", Place::at(vec2(0.5f, 1.f), vec2(540.f, 50.f), vec2(0.f, -140.f)),
                 "Do you really want to quit the game?", 26.f, pal::kPaper);
    Ref<MainMenuScene> m = &menu;
    button(w, "Onyesclick", "YES", Place::at(vec2(0.5f, 0.f), vec2(220.f, ui::kFingerUnits), vec2(-125.f, 40.f)),
           pal::kRed, nullptr, [m] {
               if (MainMenuScene* s = m.get()) s->Onyesclick();
           });
    Ref<SceneObject> shade = d.shade;
    button(w, "ExitNo", "NO", Place::at(vec2(0.5f, 0.f), vec2(220.f, ui::kFingerUnits), vec2(125.f, 40.f)), pal::kGreen,
           &click, [shade] {
               if (SceneObject* s = shade.get()) s->setActive(false);
           });
    d.shade->setActive(false);
    return *d.shade;
}

void consentQuestion(Engine& e, AudioSource& click) {
    ui::Canvas& canvas = ui::makeCanvas(e, "ConsentCanvas", kConsentSortOrder);
    SceneObject& root = canvas.object();
    root.setActive(false);
    frontend_menu::Modal d = frontend_menu::modal(root, "consentDialaog", vec2(720.f, 440.f));
    SceneObject& w = *d.window;
    label(w, "Heading", Place::at(vec2(0.5f, 1.f), vec2(660.f, 60.f), vec2(0.f, -36.f)), "YOUR ADS, YOUR CHOICE", 40.f,
          pal::kGold);
    ui::Text& body = ui::makeText(w, "Message", Place::at(vec2(0.5f, 1.f), vec2(640.f, 120.f), vec2(0.f, -110.f)),
                                  "Strikepoint is free thanks to ads. May we use data about how you play to show "
                                  "ads that suit you? You can play either way.",
                                  24.f, pal::kPaper);
    body.wrap = true;
    // The click goes on first; the consent binds its answers when the scene starts.
    auto yes = button(w, "yes", "YES", Place::at(vec2(0.5f, 0.f), vec2(240.f, ui::kFingerUnits), vec2(-135.f, 40.f)),
                      pal::kGreen, &click, nullptr);
    auto no = button(w, "no", "NO", Place::at(vec2(0.5f, 0.f), vec2(240.f, ui::kFingerUnits), vec2(135.f, 40.f)),
                     pal::kSlateLight, &click, nullptr);
    auto& consent = root.addComponent<UserConscent>();
    consent.consentDialaog = d.shade;
    consent.yes = yes.button;
    consent.no = no.button;
    root.setActive(true);
}

}  // namespace

void buildMainMenuScene(Engine& engine) {
    frontend_menu::buildYardBackdrop(engine);

    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    SceneObject& root = canvas.object();
    // Inactive while it is filled, so that MainMenuScene starts with its clip set.
    root.setActive(false);
    auto& click = root.addComponent<AudioSource>(gameSound("ui_click"));
    auto& menu = root.addComponent<MainMenuScene>();
    // The menu gets the clip alone; the source stays on the root and is shared by the menu, exit
    // and consent buttons.
    menu.click = click.clip;

    // The name in gold over a dark drop, readable over the yard whichever way the camera looks.
    label(root, "LogoShadow", Place::at(vec2(0.5f, 1.f), vec2(1000.f, 130.f), vec2(5.f, -65.f)), "STRIKEPOINT", 110.f,
          pal::alpha(pal::kSlate, 0.85f));
    // Drawn after the shadow and offset from it by 5 left and 5 up, so the dark copy shows at the
    // lower right.
    label(root, "Logo", Place::at(vec2(0.5f, 1.f), vec2(1000.f, 130.f), vec2(0.f, -60.f)), "STRIKEPOINT", 110.f,
          pal::kGold);
    label(root, "Tagline", Place::at(vec2(0.5f, 1.f), vec2(900.f, 40.f), vec2(0.f, -190.f)),
          "TWENTY LEVELS. ONE ROBOT TOO MANY.", 26.f, pal::kPaper);
    // Must come before menuButtons, whose QUIT button needs the dialog it will show.
    SceneObject& exitDialog = exitQuestion(root, menu, click);
    menuButtons(root, menu, click, exitDialog);
    // The dialog was built before the buttons and would lie under them; moving it to the end lets
    // its shade cover them.
    exitDialog.transform().setAsLastSibling();
    root.setActive(true);

    consentQuestion(engine, click);
}

}  // namespace sp
