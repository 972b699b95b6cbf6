// The connectivity guard: one long-lived object that puts up the no-internet dialog and stops game
// time while the device is offline, and gives the time back when it is online again.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"

namespace sp {

namespace ui {
class RectTransform;
}  // namespace ui

class NoInternetConnection : public Component {
public:
    NoInternetConnection();

    /// The dialog with its quit button; keep it in this object's tree so it survives scene loads.
    Ref<ui::RectTransform> nointernetDialog{"nointernetDialog"};

    /// Bound to the dialog's quit button: ends the application.
    void Quit_button_click();
    /// True while the device is not reachable (true means offline).
    bool CheckInternetConnection();

    /// First frame: the first guard stays for the whole run; a later one removes its own object.
    void start() override;
    /// Once per frame (not in the desktop editor): going offline, then coming back, each with a
    /// fresh reachability read.
    void update() override;
    /// A guard that goes while offline takes its hold on time with it.
    void onDestroy() override;
    /// The guard's name on the time scale.
    static constexpr const char* kHold = "no internet";

    // Read-outs for tests and the drive protocol.
    bool offline() const { return internetDisconnected; }
    /// The guard that stays, or nullptr before the first one has started.
    static NoInternetConnection* current() { return nointernetConnnection.get(); }

private:
    bool dialogShown();

    static Ref<NoInternetConnection> nointernetConnnection;
    bool internetDisconnected = false;

    static StaticReset resetStatics;
};

}  // namespace sp
