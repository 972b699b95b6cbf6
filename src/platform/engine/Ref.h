// Weak handles to scene objects and components: a Ref reads as empty once its target is destroyed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace sp {

/// Base of everything a Ref can point at. Its token expires when the engine destroys it.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const bool> lifeToken() const { return life_; }
    bool alive() const { return life_ != nullptr; }

protected:
    /// Called by the engine when it destroys this; every Ref to it reads empty from then on.
    void expire() { life_.reset(); }
    friend class Engine;

private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

/// Thrown when an empty Ref that the scene should have set is dereferenced. The engine catches it
/// around every component step, logs it once and skips the rest of that step.
class MissingReference : public std::runtime_error {
public:
    MissingReference(const char* label, const char* type)
        : std::runtime_error(std::string("missing reference ") + (label ? label : "") + " (" + type + ")"),
          label_(label ? label : ""),
          type_(type) {}
    const std::string& label() const { return label_; }
    const std::string& type() const { return type_; }

private:
    std::string label_;
    std::string type_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    /// A labelled empty ref: the label names the field in the configuration-error log line.
    explicit Ref(const char* label) : label_(label) {}
    Ref(T* target) { assign(target); }  // NOLINT: implicit from a raw pointer is the point
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : label_(other.label()) {
        assign(other.get());
    }

    Ref& operator=(T* target) {
        assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        token_.reset();
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& other) {
        assign(other.get());
        return *this;
    }

    /// The target while it is alive, otherwise nullptr.
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* p = get();
        if (!p) throw MissingReference(label_, typeid(T).name());
        return *p;
    }
    const char* label() const { return label_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }

private:
    void assign(T* target) {
        ptr_ = target;
        if (target)
            token_ = static_cast<const Object*>(target)->lifeToken();
        else
            token_.reset();
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
    const char* label_ = nullptr;
};

}  // namespace sp
