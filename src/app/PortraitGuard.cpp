#include "app/PortraitGuard.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiBuilders.h"

namespace sp {

using ui::Place;

PortraitGuard::PortraitGuard(Engine& engine) : engine_(engine) {}

void PortraitGuard::beginFrame() {
    const App& app = engine_.app();
    show(app.screenHeight > app.screenWidth);
}

void PortraitGuard::show(bool portrait) {
    SceneObject* card = card_.get();
    if (portrait == (card != nullptr)) return;
    if (!portrait) {
        engine_.destroy(*card);
        card_ = nullptr;
        engine_.setAppPaused(AppPause::Portrait, false);
        logInfo("screen: landscape again, the game goes on");
        return;
    }
    logInfo("screen: portrait, the game waits for landscape");
    ui::Canvas& canvas = ui::makeCanvas(engine_, "PortraitCard", kSortOrder);
    // Laid out for a tall screen, so its words keep a readable size there.
    canvas.referenceSize = vec2(720.f, 1280.f);
    canvas.overImmediateGui = true;
    SceneObject& root = canvas.object();
    engine_.dontDestroyOnLoad(root);
    // A raycast target over everything: nothing under the card takes a press.
    ui::makePanel(root, "PortraitBackdrop", Place::fill(), rgb(0x0d0f14));
    ui::makePanel(root, "PortraitPhone", Place::center({150.f, 260.f}, {0.f, 180.f}), rgb(0x3a3f4b)).raycastTarget =
        false;
    ui::makePanel(root, "PortraitPhoneTurned", Place::center({260.f, 150.f}, {0.f, 180.f}), rgb(0xd8a030, 0.85f))
        .raycastTarget = false;
    ui::Text& title = ui::makeText(root, "PortraitTitle", Place::center({680.f, 80.f}, {0.f, -60.f}), "Turn your phone",
                                   56.f, rgb(0xf0f2f5));
    title.bold = true;
    ui::makeText(root, "PortraitHint", Place::center({680.f, 60.f}, {0.f, -140.f}), "The game plays in landscape", 34.f,
                 rgb(0xb8c0cc));
    card_ = &root;
    engine_.setAppPaused(AppPause::Portrait, true);
}

}  // namespace sp
