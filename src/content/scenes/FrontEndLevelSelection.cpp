// Scene 3: level selection. Two mode tabs, ten level buttons in two rows, the selected level's
// mission, the balance, Play and Back, and the loading card shown while a map loads.
#include <array>
#include <string>

#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/FrontEndShopScenes.h"
#include "content/scenes/FrontEndShopWidgets_internal.h"
#include "frontend/LevelSelectionScript.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/scene/RenderComponents.h"
#include "platform/ui/PadFocus.h"

namespace sp {
namespace {

namespace pal = palette;
using frontend_shop::button;
using frontend_shop::label;
using frontend_shop::picture;
using ui::Place;

// The script sets the count, so the arrays and loops follow it, but the five columns and the first
// boss button, 7, are fixed by hand below.
constexpr int kButtons = LevelSelectionScript::kButtonCount;

// The script leaves captions to the screen: each button shows the level it stands for in the
// current mode, the selected button and the current mode's tab are lit.
class LevelCaptions : public Component {
public:
    Ref<LevelSelectionScript> screen;
    std::array<Ref<ui::Text>, kButtons> numbers;
    std::array<Ref<ui::Text>, kButtons> bossTags;
    std::array<Ref<ui::Image>, kButtons> faces;
    std::array<Ref<ui::Image>, 2> tabs;
    Ref<ui::Text> heading;

    // Pulls everything from the script on each update and keeps no copy, so a change of mode or
    // selection needs no notice sent here. Each reference is tested first, so one left unset is
    // skipped and the rest still refresh.
    void update() override {
        const LevelSelectionScript* s = screen.get();
        if (!s) return;
        const int first = s->firstLevel();
        for (int i = 0; i < kButtons; ++i) {
            const size_t k = static_cast<size_t>(i);
            // The text is the level, not the button: with a first level of 11, button 3 reads 14.
            if (ui::Text* t = numbers[k].get()) t->text = std::to_string(first + i);
            // Buttons 7, 8 and 9 stand for levels 8-10 when the first level is 1 and for 18-20
            // when it is 11, so one test on the button index serves both modes.
            if (ui::Text* t = bossTags[k].get()) t->text = i >= 7 ? "BOSS" : "";
            if (ui::Image* img = faces[k].get()) img->color = i == s->selectedButton() ? pal::kOrange : pal::kSlateLight;
        }
        // The mode is worked out from the first level: 1 lights tab 0, and any other value lights
        // tab 1.
        const int mode = first == 1 ? 0 : 1;
        for (int m = 0; m < 2; ++m)
            if (ui::Image* img = tabs[static_cast<size_t>(m)].get())
                img->color = m == mode ? pal::kAmber : pal::kSlateMid;
        if (ui::Text* t = heading.get()) t->text = "MISSION " + std::to_string(s->selectedLevel());
    }
};

void modeTabs(SceneObject& root, LevelSelectionScript& script, LevelCaptions& captions) {
    Ref<LevelSelectionScript> s = &script;
    const char* const titles[2] = {"MODE 1   LEVELS 1-10", "MODE 2   LEVELS 11-20"};
    for (int m = 0; m < 2; ++m) {
        ui::ButtonParts b = button(
            root, "ModeSelection" + std::to_string(m), titles[m],
            Place::at(vec2(0.5f, 1.f), vec2(330.f, ui::kFingerUnits),
                      vec2(-180.f + 360.f * static_cast<float>(m), -100.f)),
            pal::kSlateMid,
            [s, m] {
                if (LevelSelectionScript* l = s.get()) l->ModeSelection(m);
            },
            22.f);
        captions.tabs[static_cast<size_t>(m)] = b.image;
    }
}

void levelGrid(SceneObject& root, LevelSelectionScript& script, LevelCaptions& captions) {
    Ref<LevelSelectionScript> s = &script;
    ui::RectTransform& grid = ui::makeElement(root, "LevelGrid",
                                              Place::at(vec2(0.5f, 1.f), vec2(892.f, 328.f), vec2(-186.f, -244.f)));
    for (int i = 0; i < kButtons; ++i) {
        const int col = i % 5, row = i / 5;
        // A finger's gap (2 mm on the smallest phone) between neighbours.
        const vec2 at(static_cast<float>(col) * (156.f + ui::kFingerGapUnits),
                      -static_cast<float>(row) * (150.f + ui::kFingerGapUnits));
        ui::ButtonParts b = button(grid.object(), "CheckLevelIslocked" + std::to_string(i), "",
                                   Place::at(vec2(0.f, 1.f), vec2(156.f, 150.f), at), pal::kSlateLight, [s, i] {
                                       if (LevelSelectionScript* l = s.get()) l->CheckLevelIslocked(i);
                                   });
        SceneObject& o = b.button->object();
        // The first level of a mode is always open: a pad's focus starts there, not mid-grid.
        if (i == 0)
            if (ui::PadFocus* focus = ui::PadFocus::of(root.engine())) focus->prefer(b.button);
        const size_t k = static_cast<size_t>(i);
        captions.faces[k] = b.image;
        captions.numbers[k] = &label(o, "Number", Place::center(vec2(140.f, 80.f), vec2(0.f, 10.f)),
                                     std::to_string(i + 1), 58.f, pal::kPaper);
        captions.bossTags[k] = &label(o, "Boss", Place::at(vec2(0.5f, 0.f), vec2(140.f, 24.f), vec2(0.f, 6.f)), "", 16.f,
                                      pal::kGoldLight);
        // Hung over the corner, clear of a two-digit number.
        ui::Image& lock = picture(o, "locks" + std::to_string(i), Place::at(vec2(1.f), vec2(46.f), vec2(10.f, 12.f)),
                                  "lock");
        script.locks.emplace_back(&lock.object().transform());
    }
}

void missionPanel(SceneObject& root, LevelSelectionScript& script, LevelCaptions& captions) {
    ui::Image& panel = ui::makePanel(root, "MissionPanel",
                                     Place::at(vec2(1.f, 1.f), vec2(330.f, 316.f), vec2(-20.f, -200.f)),
                                     gameSprite("dialog"), vec4(1.f, 1.f, 1.f, 0.94f));
    panel.raycastTarget = false;
    SceneObject& p = panel.object();
    captions.heading = &label(p, "MissionHeading", Place::at(vec2(0.5f, 1.f), vec2(280.f, 40.f), vec2(0.f, -30.f)), "",
                              28.f, pal::kAmber);
    ui::Text& target = label(p, "levelTarget", Place::fill(36.f), "", 22.f, pal::kPaper);
    target.wrap = true;
    target.bold = false;
    script.levelTarget = &target;
}

void bottomRow(SceneObject& root, LevelSelectionScript& script) {
    Ref<LevelSelectionScript> s = &script;
    ui::ButtonParts back = button(root, "Back", "", Place::at(vec2(0.f, 1.f), vec2(ui::kFingerUnits), vec2(16.f, -10.f)),
                                  vec4(1.f), [s] {
                                      if (LevelSelectionScript* l = s.get()) l->Back();
                                  });
    back.image->sprite = gameSprite("icon_back");
    back.image->preserveAspect = true;
    button(
        root, "Play", "PLAY", Place::at(vec2(1.f, 0.f), vec2(330.f, ui::kFingerUnits), vec2(-20.f, 30.f)), pal::kOrange,
        [s] {
            if (LevelSelectionScript* l = s.get()) l->Play();
        },
        46.f);
    label(root, "Hint", Place::at(vec2(0.f, 0.f), vec2(840.f, 30.f), vec2(40.f, 80.f)),
          "Win a level to unlock the next. Levels 8-10 and 18-20 end with the big robot.", 18.f,
          pal::alpha(pal::kPaper, 0.75f), ui::TextAnchor::MiddleLeft);
}

void loadingCard(SceneObject& root, LevelSelectionScript& script) {
    ui::Image& card = ui::makePanel(root, "Loading", Place::fill(), pal::alpha(pal::kInk, 0.92f));
    SceneObject& c = card.object();
    label(c, "LoadingText", Place::center(vec2(600.f, 80.f)), "LOADING...", 56.f, pal::kAmber);
    label(c, "LoadingTip", Place::center(vec2(800.f, 40.f), vec2(0.f, -70.f)), "Throw a grenade at the big robot's feet",
          22.f, pal::kSteelLight);
    // Both texts are children of the card, so switching this one object shows or hides them
    // together.
    c.setActive(false);
    script.Loading = &c;
}

}  // namespace

void buildLevelSelectionScene(Engine& engine) {
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& c = cam.addComponent<SceneCamera>();
    c.clear = ClearMode::Color;
    c.clearColor = pal::kSlate;
    cam.addComponent<AudioListener>();

    SceneObject& screenObject = engine.createObject("LevelSelection");
    screenObject.setActive(false);  // fields first, then its steps
    screenObject.addComponent<AudioSource>();
    LevelSelectionScript& script = screenObject.addComponent<LevelSelectionScript>();
    script.Click = gameSound("ui_click");
    auto& captions = screenObject.addComponent<LevelCaptions>();
    captions.screen = &script;

    ui::Canvas& canvas = ui::makeCanvas(engine, "Canvas");
    SceneObject& root = canvas.object();
    // Built first because later siblings draw over earlier ones; the loading card comes last for
    // the same reason.
    frontend_shop::dimmedTitle(root);
    label(root, "Title", Place::at(vec2(0.5f, 1.f), vec2(600.f, 70.f), vec2(0.f, -18.f)), "SELECT LEVEL", 52.f,
          pal::kAmber);
    script.score = &frontend_shop::coinCounter(root, "score");
    modeTabs(root, script, captions);
    levelGrid(root, script, captions);
    missionPanel(root, script, captions);
    bottomRow(root, script);
    loadingCard(root, script);
    // Woken only now, because the helpers above fill score, levelTarget, Loading and the locks,
    // and the script would otherwise start with them empty.
    screenObject.setActive(true);
}

}  // namespace sp
