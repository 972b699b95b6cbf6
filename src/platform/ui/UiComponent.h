// Base of the components the layout pass looks for. Telling them apart by a virtual kind costs one
// virtual call per component, where a cast per type was most of the cost of laying out a busy screen.
#pragma once

#include "platform/engine/Component.h"

namespace sp::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;

class UiComponent : public Component {
public:
    enum class Kind { Rect, Group, Graphic, Canvas };
    virtual Kind uiKind() const = 0;
    UiComponent* asUiComponent() final { return this; }
};

/// The layout parts of one object (the first of each kind), found in one pass.
struct UiParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
};
UiParts uiPartsOf(const SceneObject& object);

}  // namespace sp::ui
