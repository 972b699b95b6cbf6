#include "frontend/UserConscent.h"

#include "frontend/MainMenuScene.h"
#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace sp {
UserConscent::UserConscent() {
    exposeMethod("BindEvents", [this] { BindEvents(); });
}

void UserConscent::BindEvents() {
    // The handlers may outlive this component on a button that stays.
    Ref<UserConscent> self = this;
    if (ui::Button* b = yes.get())
        b->onClick.add([self] {
            if (UserConscent* c = self.get()) c->answer(true);
        });
    else
        logError("UserConscent: no yes button to bind; the question cannot be answered yes");
    if (ui::Button* b = no.get())
        b->onClick.add([self] {
            if (UserConscent* c = self.get()) c->answer(false);
        });
    else
        logError("UserConscent: no no button to bind; the question cannot be answered no");
}

void UserConscent::start() {
    if (engine().prefs().getInt(ids::kConscentToggle) == 0) {
        BindEvents();
        return;
    }
    // A menu in the same scene starts the ads on its own first frame; starting them here as well
    // would initialise the networks twice.
    if (!engine().findObjectOfType<MainMenuScene>()) MainMenuScene::InitAllADs();
    if (SceneObject* d = consentDialaog.get()) d->setActive(false);
}

void UserConscent::answer(bool userBased) {
    PrefStore& prefs = engine().prefs();
    prefs.setInt(ids::kConscentToggle, 1);
    prefs.setInt(ids::kUserBasedAds, userBased ? 1 : 0);
    MainMenuScene::InitAllADs();
    if (SceneObject* d = consentDialaog.get())
        d->setActive(false);
    else
        logWarning("UserConscent: no consentDialaog to hide");
}

}  // namespace sp
