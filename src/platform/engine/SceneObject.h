// A named thing in a scene: a transform, a tag, a layer, an active flag and its components.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace sp {

class Engine;

class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) {
        name_ = std::move(n);
        Transform::hierarchyChanged();
    }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs creation and enable steps; deactivation runs disable steps and stops routines.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... A>
    T& addComponent(A&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the method of that name on every component of this object that exposes it.
    void sendMessage(const std::string& method, const MessageArg& arg = {});
    /// As sendMessage, on this object and then each ancestor.
    void sendMessageUpwards(const std::string& method, const MessageArg& arg = {});
    /// As sendMessage, on this object and every active descendant.
    void broadcastMessage(const std::string& method, const MessageArg& arg = {});

    bool survivesLoad() const { return survives_; }
    bool destroyRequested() const { return destroyAt_.has_value(); }

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, uint32_t steps);
    /// Must follow every change to components_.
    void componentsChanged() { firstOfType_.clear(); }
    struct TypeHit {
        const std::type_info* type;
        Component* component;  ///< the first one of the type, dead or alive; null if none
        void* asType;          ///< the same, cast to the type
    };
    template <class T>
    const TypeHit& firstOfType() const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    std::optional<double> destroyAt_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent answers from here: objects are asked for the same few types every frame.
    mutable std::vector<TypeHit> firstOfType_;
};

template <class T, class... A>
T& SceneObject::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sp::Component");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c), stepsOf<T>());
    return ref;
}

template <class T>
const SceneObject::TypeHit& SceneObject::firstOfType() const {
    const std::type_info* type = &typeid(T);
    for (const TypeHit& h : firstOfType_)
        if (h.type == type) return h;
    TypeHit hit{type, nullptr, nullptr};
    for (auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) {
            hit.component = c.get();
            hit.asType = t;
            break;
        }
    firstOfType_.push_back(hit);
    return firstOfType_.back();
}

template <class T>
T* SceneObject::getComponent() const {
    const TypeHit& first = firstOfType<T>();
    if (!first.component) return nullptr;
    if (first.component->alive()) return static_cast<T*>(first.asType);
    for (auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto t = getComponent<T>()) return t;
    for (Transform* ch : transform_->children())
        if (auto t = ch->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_->children())
        for (T* t : ch->object().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto c = t->object().getComponent<T>()) return c;
    return nullptr;
}

}  // namespace sp
