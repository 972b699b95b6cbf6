#include "frontend/Splash.h"

#include <algorithm>

#include "ids/GameIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace sp {
void Splash::awake() {
    gameName = object().getComponent<ui::CanvasGroup>();
    if (!gameName) logError("Splash: '", object().name(), "' has no canvas group; the title will not fade");
}

void Splash::start() {
    engine().timeScale().setBase(1.f);
    startRoutine(Lazy_loading());
}

Routine Splash::Lazy_loading() {
    // Frame time is game time, so an offline pause holds the fade as well as the wait.
    for (;;) {
        ui::CanvasGroup* group = gameName.get();
        if (!group || group->alpha >= kFadeDone) break;
        const float t = std::min(1.f, engine().time().deltaTime);
        group->alpha = std::min(1.f, group->alpha + (1.f - group->alpha) * t);
        co_await wait::frame();
    }
    co_await wait::seconds(kHoldSeconds);
    engine().loadScene(ids::kMainMenuScene);
}

}  // namespace sp
