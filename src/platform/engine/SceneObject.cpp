#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Engine_internal.h"

namespace sp {

// The transform is linked here directly rather than through attach(), so it is first in
// components_ and componentAdded() is not called for it.
SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    components_.push_back(std::move(t));
    componentsChanged();
}

SceneObject::~SceneObject() = default;

void SceneObject::attach(std::unique_ptr<Component> c, uint32_t steps) {
    c->object_ = this;
    c->steps_ = steps;
    Component& ref = *c;
    components_.push_back(std::move(c));
    componentsChanged();
    detail::EngineHooks::componentAdded(*engine_, ref);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    detail::EngineHooks::activationChanged(*engine_, *this);
}

void SceneObject::sendMessage(const std::string& method, const MessageArg& arg) {
    // Receivers may add components or destroy things; walk a snapshot.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) c->callMethod(method, arg);
}

void SceneObject::sendMessageUpwards(const std::string& method, const MessageArg& arg) {
    std::vector<Ref<SceneObject>> chain;
    // The whole chain is collected before the first call, so a receiver that reparents something
    // does not change who gets the message.
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(&t->object());
    for (auto& o : chain)
        if (SceneObject* obj = o.get()) obj->sendMessage(method, arg);
}

void SceneObject::broadcastMessage(const std::string& method, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    sendMessage(method, arg);
    // Children are gathered after this object's own receivers ran, so a child they added is
    // reached too.
    std::vector<Ref<SceneObject>> kids;
    for (Transform* t : transform_->children()) kids.emplace_back(&t->object());
    for (auto& k : kids)
        if (SceneObject* obj = k.get()) obj->broadcastMessage(method, arg);
}

}  // namespace sp
