// Fades and locks a whole branch of a canvas at once (menus that slide in, a greyed-out shop).
#pragma once

#include "platform/ui/UiComponent.h"

namespace sp::ui {

class CanvasGroup : public UiComponent {
public:
    Kind uiKind() const final { return Kind::Group; }

    /// Multiplies the alpha of every graphic on this object and below; 0 also stops input there.
    float alpha = 1.f;
    /// False: buttons and sliders below do not react (they still block what is behind them).
    bool interactable = true;
    /// False: nothing on this object or below receives input; presses go to what is behind.
    bool blocksRaycasts = true;
    /// True: groups above this one are not applied below it.
    bool ignoreParentGroups = false;
};

}  // namespace sp::ui
