// The one-time question whether ads may be based on the player. The answer is stored; either way
// the ad networks are started. Once answered, the dialog stays hidden on every later start.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace sp {

namespace ui {
class Button;
}  // namespace ui

class UserConscent : public Component {
public:
    UserConscent();

    /// Visible when the scene starts; only ever hidden here.
    Ref<SceneObject> consentDialaog{"consentDialaog"};
    Ref<ui::Button> yes{"yes"};
    Ref<ui::Button> no{"no"};

    /// Attaches the yes and no handlers to the buttons' clicks.
    void BindEvents();

    /// First frame: binds the buttons while unanswered; otherwise starts the ads and hides the dialog.
    void start() override;

private:
    void answer(bool userBased);
};

}  // namespace sp
