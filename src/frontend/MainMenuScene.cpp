#include "frontend/MainMenuScene.h"

#include <string>

#include "ads/adstest.h"
#include "ids/GameIds.h"
#include "ids/SettingsOverlay.h"
#include "platform/audio/scene/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace sp {
MainMenuScene::MainMenuScene() {
    exposeMethod("Playbutton", [this] { Playbutton(); });
    exposeMethod("Button_Rateus", [this] { Button_Rateus(); });
    exposeMethod("MoreAppsLink", [this] { MoreAppsLink(); });
    exposeMethod("Onyesclick", [this] { Onyesclick(); });
}

void MainMenuScene::InitAllADs() {
    adstest* ads = adstest::Instance();
    if (!ads) {
        // A static method has no component to reach the engine through, so it takes the current
        // one, which may be null.
        if (Engine* e = Engine::current())
            e->reportOnce("MainMenuScene.InitAllADs", "MainMenuScene.InitAllADs: no ad facade in the game; ads stay off");
        return;
    }
    ads->InitializeDisplayAds();
    ads->LoadDisplayInterstitial();
    ads->InitializeVideoAds(false);
}

std::string MainMenuScene::rateURL() { return std::string("market://details?id=") + App::packageId(); }

void MainMenuScene::start() { InitAllADs(); }

void MainMenuScene::update() {
    // SettingsScreen reads the same key to close itself; without this test one press would also
    // toggle the exit question.
    if (!engine().input().getButtonDown("Back") || settingsOverlayOpen(engine())) return;
    // The dialog's own active flag is the only state, so the toggle stays right if something else
    // hides the dialog.
    if (SceneObject* question = engine().findAny("ExitDialog"))
        question->setActive(!question->activeSelf());
    else
        engine().reportOnce("MainMenuScene.exit", "MainMenuScene: no ExitDialog for the back key");
}

void MainMenuScene::playClick() {
    AudioSource* source = object().getComponent<AudioSource>();
    if (!source) {
        source = &object().addComponent<AudioSource>();
        source->spatialBlend = 0.f;
    }
    if (!click) engine().reportOnce("MainMenuScene.click", "MainMenuScene: no click sound set");
    source->playOneShot(click);
}

void MainMenuScene::Playbutton() {
    playClick();
    engine().loadScene(ids::kGunShopScene);
}

void MainMenuScene::Button_Rateus() {
    playClick();
    engine().app().openURL(rateURL());
}

void MainMenuScene::MoreAppsLink() { playClick(); }

void MainMenuScene::Onyesclick() {
    playClick();
    engine().app().quit();
}

}  // namespace sp
