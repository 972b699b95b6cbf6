// Sits on the main camera under the player's body: places the view at eye height with a small
// head bob, tells the game which object is the player, and drops and tilts the view at death.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sp {

class KitCameraRig : public Component {
public:
    /// Metres above the body's centre (the capsule's centre) where the eyes are.
    float eyeHeight = 0.7f;
    /// Metres of head bob at walking speed.
    float bobAmount = 0.035f;
    /// Metres above the body's centre the view ends at after death (near the ground).
    float deadHeight = -0.6f;
    /// Degrees the view rolls over at death, and seconds of game time the fall takes.
    float deadRoll = 70.f;
    float fallTime = 0.9f;

    /// The player object: the body this camera belongs to.
    SceneObject* player() const;
    void setPlayer(SceneObject* body) { player_ = body; }

    /// Called by KitPlayer when the player dies: the look stops and the view falls.
    void playerDied();
    bool fallen() const { return died_ && fall_ >= fallTime; }

    void awake() override;
    /// Places the view for this frame.
    void update() override;

private:
    Ref<SceneObject> player_;
    bool died_ = false;
    float fall_ = 0.f;
    vec3 deathStartPos_{0.f};
    float deathPitch_ = 0.f;
};

}  // namespace sp
