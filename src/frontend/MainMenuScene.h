// Scene 1: Play, rate, more apps and the yes of the exit question. Every opening starts the ad
// networks again and loads a fresh interstitial.
#pragma once

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"

namespace sp {

class MainMenuScene : public Component {
public:
    MainMenuScene();

    /// Played once on this object's audio source by every button operation.
    ClipPtr click;

    /// Ad start-up through the facade: display networks, an interstitial load, video (no test
    /// ads). Does nothing, logged once, while there is no facade.
    static void InitAllADs();

    // Button operations.
    /// Loads the gun shop (scene 2).
    void Playbutton();
    /// Opens the game's store page: "market://details?id=" and the package identifier.
    void Button_Rateus();
    /// Only the click; the button has no target.
    void MoreAppsLink();
    /// Quits the application (the store is committed on the way out).
    void Onyesclick();

    /// First frame: InitAllADs.
    void start() override;
    /// Escape (the phone's back key) asks whether to quit, and a second press takes the question back.
    void update() override;

    /// The store page URL Button_Rateus opens.
    static std::string rateURL();

private:
    void playClick();
};

}  // namespace sp
