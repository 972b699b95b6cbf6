/*
 * Shared steps for breaking a prop. The caller first places the remains while the prop still
 * exists, since its pose and name are read here, then may push nearby bodies, and destroys the
 * prop itself.
 */
#include "dressing/PropBreak.h"

#include <set>
#include <vector>

#include "dressing/PropRemains.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/scene/PhysicsSystem.h"

namespace sp::prop_break {

SceneObject* placeRemains(SceneObject& prop, const Template& remains, const std::string& kind) {
    Engine& e = prop.engine();
    if (!remains) {
        e.reportOnce(concat("prop:remains:", prop.name()),
                     concat("'", prop.name(), "' (", kind, ") breaks without remains: no template set"));
        return nullptr;
    }
    const Transform& t = prop.transform();
    SceneObject* out = e.instantiate(remains, t.position(), t.rotation());
    // Callers carry on without remains, so the prop still goes when nothing was created.
    if (!out) return nullptr;
    out->setName(prop.name() + "(Broken)");
    auto& mark = out->addComponent<PropRemains>();
    mark.propName = prop.name();
    mark.kind = kind;
    return out;
}

void pushAround(Engine& engine, const vec3& centre, float radius, float power) {
    PhysicsSystem* physics = PhysicsSystem::of(engine);
    if (!physics) {
        engine.reportOnce("prop:physics", "breakable props: no physics in this scene; nothing pushed");
        return;
    }
    // The hits are held as references rather than raw pointers, and each is checked again before
    // its body is pushed.
    std::vector<Ref<Collider>> found;
    for (Collider* c : physics->overlapSphere(centre, radius)) found.emplace_back(c);
    std::set<const Rigidbody*> pushed;
    for (auto& ref : found) {
        Collider* c = ref.get();
        if (!c) continue;
        Rigidbody* rb = c->attachedRigidbody();
        // The insert fails for a body already in the set, so one with three colliders in the
        // sphere gets one push, not three. Colliders without a body are skipped.
        if (!rb || !pushed.insert(rb).second) continue;
        rb->addExplosionForce(power, centre, radius, kUpwards, ForceMode::Force);
    }
}

}  // namespace sp::prop_break
