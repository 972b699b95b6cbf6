#include "content/scenes/SettingsScreenScene.h"

#include <string>
#include <vector>

#include "content/art/Palette.h"
#include "content/prefabs/Assets.h"
#include "frontend/OptionControls.h"
#include "frontend/SettingsLayout.h"
#include "frontend/SettingsScreen.h"
#include "frontend/TouchLayoutEditor.h"
#include "ids/SettingsOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitTouchLayout.h"
#include "platform/options/Settings.h"
#include "platform/render/Font.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiBuilders.h"

namespace sp {
namespace {

namespace pal = palette;
using ui::Place;

// Over every HUD and dialog of the game.
constexpr int kSortOrder = 50;
// Where rows start before SettingsLayout first places them (one frame at most).
constexpr float kRowHeight = 62.f;
constexpr float kFirstRowTop = 200.f;
const vec2 kWindow(1120.f, 640.f);

// Returns the parts so that the caller can add a click handler or attach an option component to
// the button.
ui::ButtonParts skinnedButton(SceneObject& parent, const std::string& name, const std::string& text, const Place& place,
                              const vec4& tint, float fontSize = 26.f) {
    ui::ButtonParts b = ui::makeButton(parent, name, text, place, tint, fontSize);
    b.image->sprite = gameSprite("button");
    b.label->bold = true;
    b.label->color = pal::kPaper;
    return b;
}

// A page of rows: each row an element of its own, which SettingsLayout places and sizes for the
// display (and scrolls, where a page has more rows than fit). Positions across are from the
// window's middle, sizes the desktop's; the layout only makes controls taller.
class Page {
public:
    Page(SceneObject& window, const std::string& name) : root_(ui::makeElement(window, name, Place::fill()).object()) {
        layout_.root = &root_;
    }
    SceneObject& root() { return root_; }
    const SettingsLayout::Page& layout() const { return layout_; }

    void caption(const std::string& text) {
        // Starts clear of the window's rivets at its lower corners.
        ui::Text& t = ui::makeText(row(), "Caption" + std::to_string(row_),
                                   Place::center(vec2(420.f, 44.f), vec2(-205.f, 0.f)), text, 24.f, pal::kPaper,
                                   ui::TextAnchor::MiddleLeft);
        t.bold = true;
    }
    void slider(const std::string& name, const std::string& text, const OptionKey& key) {
        caption(text);
        ui::SliderParts s = ui::makeSlider(row(), name, Place::center(vec2(320.f, 36.f), vec2(200.f, 0.f)),
                                           static_cast<float>(key.min), static_cast<float>(key.max),
                                           static_cast<float>(key.fallback), true);
        control(s.slider->object());
        auto& o = s.slider->object().addComponent<OptionSlider>();
        o.key = key;
        o.slider = s.slider;
        // Clear of the knob, which stands out past the track's end at 100%.
        o.readout = &ui::makeText(row(), name + "Value", Place::center(vec2(110.f, 44.f), vec2(452.f, 0.f)), "", 24.f,
                                  pal::kAmber, ui::TextAnchor::MiddleLeft);
        next();
    }
    OptionChoice& choice(const std::string& name, const std::string& text, const OptionKey& key) {
        caption(text);
        ui::ButtonParts b = skinnedButton(row(), name, "", Place::center(vec2(220.f, 52.f), vec2(90.f, 0.f)),
                                          pal::kSlateLight);
        control(b.button->object());
        auto& o = b.button->object().addComponent<OptionChoice>();
        o.key = key;
        o.button = b.button;
        o.label = b.label;
        next();
        return o;
    }
    /// Column heads over the rows of choicesAcross, one per device.
    void heads(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            ui::Text& t = ui::makeText(row(), "Head" + std::to_string(i),
                                       Place::center(vec2(200.f, 40.f), vec2(acrossX(i), 0.f)), names[i], 22.f,
                                       pal::kAmber);
            t.bold = true;
        }
        next();
    }
    /// One caption and a choice per column (the devices of heads()).
    std::vector<OptionChoice*> choicesAcross(const std::string& text,
                                             const std::vector<std::pair<std::string, OptionKey>>& keys) {
        caption(text);
        std::vector<OptionChoice*> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            ui::ButtonParts b = skinnedButton(row(), keys[i].first, "",
                                              Place::center(vec2(190.f, 52.f), vec2(acrossX(i), 0.f)), pal::kSlateLight);
            control(b.button->object());
            auto& o = b.button->object().addComponent<OptionChoice>();
            o.key = keys[i].second;
            o.button = b.button;
            o.label = b.label;
            out.push_back(&o);
        }
        next();
        return out;
    }
    ui::ButtonParts action(const std::string& name, const std::string& text) {
        ui::ButtonParts b = skinnedButton(row(), name, text,
                                          Place::center(vec2(320.f, 56.f), vec2(-140.f + 360.f * col_, 0.f)),
                                          pal::kOrange);
        control(b.button->object());
        if (++col_ == 2) col_ = 0, next();
        return b;
    }

private:
    static float acrossX(size_t column) { return -60.f + 220.f * static_cast<float>(column); }
    SceneObject& row() {
        if (layout_.rows.size() <= static_cast<size_t>(row_)) {
            ui::RectTransform& r =
                ui::makeElement(root_, "Row" + std::to_string(row_),
                                Place::at(vec2(0.5f, 1.f), vec2(kWindow.x, kRowHeight),
                                          vec2(0.f, -(kFirstRowTop + kRowHeight * static_cast<float>(row_)))));
            layout_.rows.push_back({&r, {}});
        }
        return layout_.rows.back().row->object();
    }
    void control(SceneObject& o) { layout_.rows.back().controls.emplace_back(o.getComponent<ui::RectTransform>()); }
    void next() { ++row_; }
    SceneObject& root_;
    SettingsLayout::Page layout_;
    int row_ = 0;
    int col_ = 0;
};

void lookPage(Page& p) {
    p.slider("lookMouseX", "MOUSE LOOK, ACROSS", opt::kLookMouseX);
    p.slider("lookMouseY", "MOUSE LOOK, UP AND DOWN", opt::kLookMouseY);
    p.slider("lookTouchX", "TOUCH LOOK, ACROSS", opt::kLookTouchX);
    p.slider("lookTouchY", "TOUCH LOOK, UP AND DOWN", opt::kLookTouchY);
    p.slider("lookPadX", "PAD LOOK, ACROSS", opt::kLookPadX);
    p.slider("lookPadY", "PAD LOOK, UP AND DOWN", opt::kLookPadY);
    p.choice("invertY", "INVERT UP AND DOWN", opt::kInvertY);
}

// A table: one row per aim option, one column per device.
void aimPage(Page& p) {
    p.heads({"TOUCH", "GAMEPAD", "MOUSE"});
    p.choicesAcross("AIM SLOWDOWN",
                    {{"assistTouch", opt::kSlowTouch}, {"assistPad", opt::kSlowPad}, {"assistMouse", opt::kSlowMouse}});
    p.choicesAcross("AUTO-FIRE", {{"autoFireTouch", opt::kFireTouch},
                                  {"autoFirePad", opt::kFirePad},
                                  {"autoFireMouse", opt::kFireMouse}});
    // Missions only: the arena's rifles toggle their scope by their own rules.
    for (OptionChoice* c : p.choicesAcross("AIM IN MISSIONS", {{"aimToggleTouch", opt::kAimToggleTouch},
                                                               {"aimTogglePad", opt::kAimTogglePad},
                                                               {"aimToggleMouse", opt::kAimToggleMouse}}))
        c->names = {"HOLD", "TOGGLE"};
}

void soundPage(Page& p) {
    p.slider("volume", "MASTER VOLUME", opt::kVolume);
    p.choice("mute", "MUTE", opt::kMute);
}

void graphicsPage(Page& p, bool desktop) {
    p.choice("shadows", "SHADOWS", opt::kShadows);
    p.choice("aa", "ANTI-ALIASING", opt::kAntiAliasing);
    OptionChoice& detail = p.choice("detail", "DETAIL", opt::kDetail);
    detail.values = {0, 1, 2, 3};
    detail.names = {"AUTO", "FULL", "3/4 SIZE", "LOW"};
    OptionChoice& cap = p.choice("frameCap", "FRAME CAP", opt::kFrameCap);
    cap.values = {30, 60, 0};
    cap.names = {"30", "60", "DISPLAY"};
    p.choice("showFps", "SHOW FPS", opt::kShowFps);
    if (desktop) p.choice("fullscreen", "FULLSCREEN", opt::kFullscreen);
}

// A handle per control over a dim screen, placed by the same rule as the controls themselves.
SceneObject& layoutEditor(SceneObject& root) {
    // Opaque: the settings window under it would show through between the handles.
    ui::Image& shade = ui::makePanel(root, "TouchLayoutEditor", Place::fill(), pal::kSlate);
    SceneObject& ed = shade.object();
    auto& editor = ed.addComponent<TouchLayoutEditor>();
    auto handle = [&](const TouchSlot& slot) {
        const std::string name = "Handle_" + slot.name;
        ui::Image& img = slot.area
                             ? ui::makePanel(ed, name, Place::center(vec2(100.f)), pal::alpha(pal::kSteelLight, 0.18f))
                             : ui::makePanel(ed, name, Place::center(vec2(100.f)), gameSprite("stick_base"),
                                             pal::alpha(pal::kOrange, 0.85f));
        img.object().addComponent<KitTouchLayoutItem>().control = slot.name;
        img.object().addComponent<TouchLayoutHandle>().control = slot.name;
        std::string caption = slot.name == "look" ? "LOOK AREA" : slot.name;
        for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Inside the circle: a long name is set smaller (the circle never shrinks under its size here).
        float px = 20.f;
        if (!slot.area)
            if (const float wide = Font::bold().measure(caption, px).x; wide > slot.size.x * 0.72f)
                px *= slot.size.x * 0.72f / wide;
        ui::Text& t = ui::makeText(img.object(), "Caption", Place::fill(), caption, px, pal::kPaper);
        t.bold = true;
        t.raycastTarget = false;
    };
    // Areas first, so the buttons over them take their own presses.
    for (const TouchSlot& s : defaultTouchLayout())
        if (s.area) handle(s);
    for (const TouchSlot& s : defaultTouchLayout())
        if (!s.area) handle(s);

    ui::Text& hint = ui::makeText(ed, "Hint", Place::at(vec2(0.5f, 1.f), vec2(900.f, 40.f), vec2(0.f, -130.f)),
                                  "Drag each control to where your thumb wants it", 26.f, pal::kPaper);
    hint.raycastTarget = false;
    Ref<TouchLayoutEditor> e = &editor;
    skinnedButton(ed, "Reset", "RESET", Place::at(vec2(0.5f, 1.f), vec2(220.f, 60.f), vec2(-120.f, -40.f)), pal::kRed)
        .button->onClick.add([e] {
            if (TouchLayoutEditor* x = e.get()) x->Reset();
        });
    Ref<SceneObject> self = &ed;
    skinnedButton(ed, "CloseLayoutEditor", "DONE", Place::at(vec2(0.5f, 1.f), vec2(220.f, 60.f), vec2(120.f, -40.f)),
                  pal::kGreen)
        .button->onClick.add([self] {
            if (SceneObject* x = self.get()) x->setActive(false);
        });
    ed.setActive(false);
    return ed;
}

}  // namespace

SceneObject& buildSettingsScreen(Engine& engine) {
    ui::Canvas& canvas = ui::makeCanvas(engine, kSettingsOverlay, kSortOrder);
    SceneObject& root = canvas.object();
    root.setActive(false);
    auto& screen = root.addComponent<SettingsScreen>();
    Ref<SettingsScreen> s = &screen;

    // A shade that takes every press: nothing under the screen reacts while it is open.
    ui::makePanel(root, "SettingsShade", Place::fill(), pal::alpha(pal::kSlate, 0.8f));
    ui::Image& window = ui::makePanel(root, "SettingsWindow", Place::center(kWindow), gameSprite("dialog"));
    SceneObject& w = window.object();
    ui::Text& title = ui::makeText(w, "SettingsTitle", Place::at(vec2(0.5f, 1.f), vec2(600.f, 60.f), vec2(0.f, -30.f)),
                                   "SETTINGS", 44.f, pal::kGold);
    title.bold = true;
    auto& layout = root.addComponent<SettingsLayout>();
    layout.window = window.object().getComponent<ui::RectTransform>();
    layout.title = title.object().getComponent<ui::RectTransform>();
    ui::ButtonParts back = skinnedButton(w, "Back", "BACK",
                                         Place::at(vec2(0.f, 1.f), vec2(170.f, 60.f), vec2(30.f, -30.f)),
                                         pal::kSlateLight);
    back.button->onClick.add([s] {
        if (SettingsScreen* x = s.get()) x->Back();
    });
    layout.back = back.button->object().getComponent<ui::RectTransform>();

    const char* tabNames[] = {"LOOK", "AIM", "TOUCH", "SOUND", "GRAPHICS"};
    for (int i = 0; i < 5; ++i) {
        ui::ButtonParts tab = skinnedButton(w, "showPage" + std::to_string(i), tabNames[i],
                                            Place::at(vec2(0.5f, 1.f), vec2(200.f, 56.f),
                                                      vec2(-420.f + 210.f * i, -110.f)),
                                            pal::kSteel, 24.f);
        tab.button->onClick.add([s, i] {
            if (SettingsScreen* x = s.get()) x->showPage(i);
        });
        screen.tabs.emplace_back(tab.button);
        layout.tabs.emplace_back(tab.button->object().getComponent<ui::RectTransform>());
    }

    Page look(w, "PageLook"), aim(w, "PageAim"), touch(w, "PageTouch"), sound(w, "PageSound"),
        graphics(w, "PageGraphics");
    lookPage(look);
    aimPage(aim);
    touch.choice("leftHanded", "LEFT-HANDED", opt::kLeftHanded);
    touch.slider("buttonSize", "BUTTON SIZE", opt::kButtonSize);
    touch.slider("buttonOpacity", "BUTTON OPACITY", opt::kButtonOpacity);
    soundPage(sound);
    // A browser page can go fullscreen on a phone too.
    graphicsPage(graphics, !engine.app().isMobilePlatform() || engine.app().platform() == "Emscripten");
    for (Page* p : {&look, &aim, &touch, &sound, &graphics}) screen.pages.emplace_back(&p->root());
    // Shown only where a page has more rows than the screen fits.
    layout.scrollUp = skinnedButton(w, "ScrollUp", "\u25B2", Place::at(vec2(1.f), vec2(60.f)), pal::kSteel, 30.f).button;
    layout.scrollDown =
        skinnedButton(w, "ScrollDown", "\u25BC", Place::at(vec2(1.f), vec2(60.f)), pal::kSteel, 30.f).button;

    SceneObject& editor = layoutEditor(root);
    screen.layoutEditor = &editor;
    Ref<SceneObject> ed = &editor;
    touch.action("OpenLayoutEditor", "EDIT LAYOUT").button->onClick.add([ed] {
        if (SceneObject* x = ed.get()) x->setActive(true);
    });
    editor.transform().setAsLastSibling();
    for (Page* p : {&look, &aim, &touch, &sound, &graphics}) layout.pages.push_back(p->layout());
    root.setActive(true);
    return root;
}

}  // namespace sp
