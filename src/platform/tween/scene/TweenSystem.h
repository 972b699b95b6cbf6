// The tweener in scene terms: moves of a rectangle's anchored position, scales of a transform and
// fades of a canvas group, over seconds of game time (a paused game holds them).
#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/tween/Tweener.h"

namespace sp {

class Engine;
class Transform;
namespace ui {
class RectTransform;
class CanvasGroup;
}  // namespace ui

class TweenSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Late; }
    static TweenSystem* of(const Engine& engine);
    void lateFrame(float dt) override { tweener.update(dt); }
    Tweener tweener;
};

namespace tween {

enum Property : int { kMove = 1, kScale = 2, kAlpha = 3 };

/// Moves the rectangle's anchored position to `to` (canvas units) over `seconds`. A new move of the
/// same rectangle replaces this one. False when the engine has no tweener.
bool move(ui::RectTransform& rect, const vec2& to, float seconds, Ease ease = Ease::Linear,
          std::function<void()> onComplete = {});
/// Scales the transform's local scale to `to` over `seconds`.
bool scale(Transform& t, const vec3& to, float seconds, Ease ease = Ease::Linear, std::function<void()> onComplete = {});
/// Fades the group's alpha to `to` over `seconds`.
bool alpha(ui::CanvasGroup& group, float to, float seconds, Ease ease = Ease::Linear,
           std::function<void()> onComplete = {});
/// Stops every tween of the target without calling completions.
void cancel(const Engine& engine, const void* target);

}  // namespace tween
}  // namespace sp
