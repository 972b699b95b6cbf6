#include "platform/tween/scene/TweenSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace sp {

TweenSystem* TweenSystem::of(const Engine& engine) { return engine.system<TweenSystem>(); }

namespace tween {
namespace {
Tweener* tweenerOf(const Component& c) {
    TweenSystem* s = TweenSystem::of(c.engine());
    if (!s) c.engine().reportOnce("tween:none", "tween asked for, but this engine has no TweenSystem");
    return s ? &s->tweener : nullptr;
}
// A target removed mid-tween drops its tween silently.
std::function<bool()> aliveOf(const Component& c) {
    // Captures the life token rather than the component, so the check can be made after the
    // component is gone.
    return [life = c.lifeToken()] { return !life.expired(); };
}
}  // namespace

bool move(ui::RectTransform& rect, const vec2& to, float seconds, Ease ease, std::function<void()> onComplete) {
    Tweener* t = tweenerOf(rect);
    if (!t) return false;
    ui::RectTransform* r = &rect;
    return t->tween(
        r, kMove, rect.anchoredPosition, to, seconds, [r](const glm::vec2& v) { r->anchoredPosition = v; },
        TweenOptions{ease, 0.f, std::move(onComplete), aliveOf(rect)});
}

bool scale(Transform& tr, const vec3& to, float seconds, Ease ease, std::function<void()> onComplete) {
    Tweener* t = tweenerOf(tr);
    if (!t) return false;
    Transform* p = &tr;
    return t->tween(
        p, kScale, tr.localScale(), to, seconds, [p](const glm::vec3& v) { p->setLocalScale(v); },
        TweenOptions{ease, 0.f, std::move(onComplete), aliveOf(tr)});
}

bool alpha(ui::CanvasGroup& group, float to, float seconds, Ease ease, std::function<void()> onComplete) {
    Tweener* t = tweenerOf(group);
    if (!t) return false;
    ui::CanvasGroup* g = &group;
    return t->tween(
        g, kAlpha, group.alpha, to, seconds, [g](float v) { g->alpha = v; },
        TweenOptions{ease, 0.f, std::move(onComplete), aliveOf(group)});
}

// Tweens are keyed by the component's address, so target must be the component that was passed to
// move, scale or alpha, not its object.
void cancel(const Engine& engine, const void* target) {
    if (TweenSystem* s = TweenSystem::of(engine)) s->tweener.cancel(target);
}

}  // namespace tween
}  // namespace sp
