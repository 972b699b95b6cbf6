// The base of every behaviour. The engine calls the steps a component overrides, and only those.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Message.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace sp {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct PointerEvent;
namespace ui {
class UiComponent;
}

/// Bits of the steps a component class overrides; computed when the component is added.
enum StepBits : uint32_t {
    kStepUpdate = 1u << 0,
    kStepLateUpdate = 1u << 1,
    kStepFixedUpdate = 1u << 2,
    kStepStart = 1u << 3,
    kStepGui = 1u << 4,
    kStepTriggerStay = 1u << 5,
    kStepCollisionEnter = 1u << 6,
    kStepPointer = 1u << 7,  ///< onPointerDown or onPointerUp: the UI delivers presses to it
};

class Component : public Object {
public:
    ~Component() override = default;

    // Steps. Overrides must be public so the engine can tell which steps a class has.
    /// Creation step: once, when the object is first active (before any first-frame step of its scene).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// First-frame step: once, before the first per-frame step.
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    /// Called once per fixed step (0.02 s of scaled time).
    virtual void fixedUpdate() {}
    /// Called once per fixed step for every trigger this object's colliders overlap.
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    /// Immediate-mode GUI step: once per rendered frame, inside the GUI pass.
    virtual void onGUI() {}
    virtual void onPointerDown(const PointerEvent& e) { (void)e; }
    virtual void onPointerUp(const PointerEvent& e) { (void)e; }
    /// A control that got a press lets the game have it too (a touch look pad leaves the mouse to
    /// the mouse look); every other press that lands on the UI is the UI's alone.
    virtual bool leavesPressToGame(const PointerEvent& e) const {
        (void)e;
        return false;
    }
    virtual void onDestroy() {}
    /// The window lost focus or the app went to the background (true), or it came back (false).
    /// Called between frames on every active component; an ad over the game does not count.
    virtual void onApplicationPause(bool paused) { (void)paused; }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    /// The class name without namespace, e.g. "GameManager".
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Routines: they stop when this component is destroyed or its object is deactivated.
    RoutineId startRoutine(Routine routine);
    /// Starts a routine exposed under the name; unknown names are logged and start nothing.
    RoutineId startRoutine(const std::string& name);
    void stopRoutine(RoutineId id);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();

    // Delayed calls of exposed methods, in seconds of game time; they die with this component.
    void invoke(const std::string& method, float delay);
    void invokeRepeating(const std::string& method, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(const std::string& method);
    bool isInvoking(const std::string& method) const;

    /// Calls the method exposed under the name; false when there is none.
    bool callMethod(const std::string& name, const MessageArg& arg = {});
    bool hasMethod(const std::string& name) const;

    uint32_t steps() const { return steps_; }
    /// Non-null for the parts a canvas layout reads (rects, groups, graphics, canvases): the layout
    /// asks every component of every element each frame, where a cast was most of its cost.
    virtual ui::UiComponent* asUiComponent() { return nullptr; }

protected:
    Component() = default;
    /// Makes an operation reachable by name (messages, delayed calls).
    void exposeMethod(std::string name, std::function<void(const MessageArg&)> fn);
    void exposeMethod(std::string name, std::function<void()> fn);
    /// Makes a routine startable by name.
    void exposeRoutine(std::string name, std::function<Routine()> make);

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    uint32_t steps_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroying_ = false;
    bool startQueued_ = false;  // among the engine's components waiting to start
    uint64_t addedSeq_ = 0;     // the engine's count of components when this one was added
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> methods_;
    std::vector<std::pair<std::string, std::function<Routine()>>> routines_;
    std::vector<std::pair<std::string, RoutineId>> namedRunning_;
};

/// The steps class T overrides, read off its member types at compile time.
template <class T>
constexpr uint32_t stepsOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kStepUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kStepLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kStepFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= kStepStart;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) m |= kStepGui;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>) m |= kStepTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)>)
        m |= kStepCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onPointerDown), void (Component::*)(const PointerEvent&)> ||
                  !std::is_same_v<decltype(&T::onPointerUp), void (Component::*)(const PointerEvent&)>)
        m |= kStepPointer;
    return m;
}

}  // namespace sp
