// The full-screen blur of the main camera's view, switched by this component's enabled flag (the
// pause menu's backdrop).
#pragma once

#include "platform/engine/Component.h"

namespace sp {

class SceneCamera;

class CameraBlur : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    /// Keeps the camera blurred while enabled, should the camera be replaced.
    void lateUpdate() override;

private:
    SceneCamera* camera() const;
};

}  // namespace sp
