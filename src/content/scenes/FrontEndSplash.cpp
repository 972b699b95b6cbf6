// Scene 0: the title fading in over a dark screen, the ad facade and the connectivity guard.
#include "content/art/Palette.h"
#include "content/prefabs/AdFacadePrefab.h"
#include "content/prefabs/Assets.h"
#include "content/scenes/FrontEndMenuScenes.h"
#include "content/scenes/FrontEndMenu_internal.h"
#include "frontend/NoInternetConnection.h"
#include "frontend/Splash.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"

namespace sp {
namespace {

namespace pal = palette;
using frontend_menu::button;
using frontend_menu::label;
using ui::Place;

// Sorted above every screen and the ad card, so it covers whatever scene is up when the line drops.
constexpr int kGuardSortOrder = 200;

void title(Engine& e) {
    ui::Canvas& back = ui::makeCanvas(e, "Backdrop", -1);
    ui::makePanel(back.object(), "Night", Place::fill(), pal::kSlate).raycastTarget = false;

    ui::Canvas& canvas = ui::makeCanvas(e, "Splash");
    SceneObject& root = canvas.object();
    root.setActive(false);  // the group first: the splash takes it when it wakes
    root.addComponent<ui::CanvasGroup>().alpha = 0.f;
    ui::Image& art = ui::makePanel(root, "Title", Place::fill(), gameSprite("title"));
    art.preserveAspect = true;
    art.raycastTarget = false;
    label(root, "Loading", Place::at(vec2(0.5f, 0.f), vec2(400.f, 40.f), vec2(0.f, 40.f)), "LOADING...", 24.f,
          pal::alpha(pal::kPaper, 0.8f));
    root.addComponent<Splash>();
    root.setActive(true);
}

}  // namespace

// The title alone is a 3.6 MB read; it overlaps the window's and the renderer's set-up.
void prefetchSplashPictures(PictureReady ready) {
    prefetchGamePictures({"title", "no_internet", "dialog"}, std::move(ready));
}

namespace {

void connectivityGuard(Engine& e) {
    ui::Canvas& canvas = ui::makeCanvas(e, "NoInternetConnection", kGuardSortOrder);
    SceneObject& root = canvas.object();
    root.setActive(false);
    auto& click = root.addComponent<AudioSource>(gameSound("ui_click"));
    auto& guard = root.addComponent<NoInternetConnection>();

    frontend_menu::Modal dialog = frontend_menu::modal(root, "nointernetDialog", vec2(640.f, 480.f));
    guard.nointernetDialog = dialog.shade->getComponent<ui::RectTransform>();
    SceneObject& w = *dialog.window;
    ui::Image& icon = ui::makePanel(w, "Icon", Place::at(vec2(0.5f, 1.f), vec2(110.f), vec2(0.f, -110.f)),
                                    gameSprite("no_internet"), pal::kAmber);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    label(w, "Heading", Place::at(vec2(0.5f, 1.f), vec2(600.f, 60.f), vec2(0.f, -36.f)), "NO INTERNET CONNECTION", 34.f,
          pal::kGold);
    ui::makeText(w, "Message", Place::at(vec2(0.5f, 1.f), vec2(560.f, 50.f), vec2(0.f, -236.f)),
                 "Connect to the internet to keep playing.", 24.f, pal::kPaper);
    Ref<NoInternetConnection> g = &guard;
    button(w, "Quit_button_click", "QUIT", Place::at(vec2(0.5f, 0.f), vec2(260.f, ui::kFingerUnits), vec2(0.f, 36.f)),
           pal::kRed, &click, [g] {
               if (NoInternetConnection* n = g.get()) n->Quit_button_click();
           });
    dialog.shade->setActive(false);  // online until the guard sees otherwise
    root.setActive(true);
}

}  // namespace

void buildSplashScene(Engine& engine) {
    placeAdFacade(engine);
    connectivityGuard(engine);
    title(engine);
}

}  // namespace sp
