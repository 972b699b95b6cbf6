// Base of the controls a pointer operates (buttons, sliders).
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerReceiver.h"

namespace sp::ui {

class Selectable : public Component, public PointerReceiver {
public:
    /// False: the control ignores presses but still blocks what is behind it.
    bool interactable = true;

    /// interactable, enabled, active, and no canvas group above forbids interaction.
    bool isInteractable() const;
};

/// False when an enabled CanvasGroup on the object or above it is not interactable (up to one that
/// ignores its parent groups).
bool groupsAllowInteraction(const SceneObject& object);

}  // namespace sp::ui
