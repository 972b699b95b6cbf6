#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace sp::ui {

bool groupsAllowInteraction(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->object().components()) {
            auto* u = c.get() == &t->object().transform() ? nullptr : c->asUiComponent();
            if (!u || u->uiKind() != UiComponent::Kind::Group || !u->alive() || !u->enabled()) continue;
            const auto* g = static_cast<const CanvasGroup*>(u);
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(object());
}

}  // namespace sp::ui
