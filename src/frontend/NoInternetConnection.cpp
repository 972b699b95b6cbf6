#include "frontend/NoInternetConnection.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace sp {

Ref<NoInternetConnection> NoInternetConnection::nointernetConnnection;
StaticReset NoInternetConnection::resetStatics{[] { nointernetConnnection = nullptr; }};

NoInternetConnection::NoInternetConnection() {
    exposeMethod("Quit_button_click", [this] { Quit_button_click(); });
}

void NoInternetConnection::Quit_button_click() { engine().app().quit(); }

bool NoInternetConnection::CheckInternetConnection() {
    return engine().app().internetReachability() == Reachability::NotReachable;
}

void NoInternetConnection::start() {
    if (NoInternetConnection* first = nointernetConnnection.get(); first && first != this) {
        engine().destroy(object());
        return;
    }
    nointernetConnnection = this;
    engine().dontDestroyOnLoad(object().transform().root().object());
}

bool NoInternetConnection::dialogShown() {
    if (ui::RectTransform* d = nointernetDialog.get()) return d->object().activeSelf();
    // Without a dialog there is nothing to wait for before giving the time back.
    return true;
}

void NoInternetConnection::update() {
    // A doomed duplicate must not touch the time scale in the frame before it goes.
    if (nointernetConnnection.get() != this) return;
    if (engine().app().editor) return;
    TimeScale& time = engine().timeScale();
    if (CheckInternetConnection() && !internetDisconnected) {
        if (ui::RectTransform* d = nointernetDialog.get())
            d->object().setActive(true);
        else
            engine().reportOnce("NoInternetConnection.dialog",
                                "NoInternetConnection: no nointernetDialog to show; time stops without it");
        internetDisconnected = true;
        // The guard outlives scenes, and so does its hold.
        time.hold(kHold, true);
    }
    if (!CheckInternetConnection() && internetDisconnected && dialogShown()) {
        if (ui::RectTransform* d = nointernetDialog.get()) d->object().setActive(false);
        // Letting go gives back whatever the other owners hold meanwhile, never a saved value.
        time.release(kHold);
        internetDisconnected = false;
    }
}

void NoInternetConnection::onDestroy() {
    if (internetDisconnected) engine().timeScale().release(kHold);
}

}  // namespace sp
