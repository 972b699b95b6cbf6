// The core runtime: owns the scene objects, runs the frame, the clocks, routines, delayed calls,
// scheduled removals and scene loads.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/System.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeScale.h"

namespace sp {

namespace detail {
struct EngineHooks;
size_t nextSystemSlot();
/// A small number per system type, given on first use: systems are looked up many times a frame,
/// and a type's name hashed and compared each time cost more than the work they were asked for.
template <class T>
size_t systemSlot() {
    static const size_t slot = nextSystemSlot();
    return slot;
}
}  // namespace detail

/// Why the app is paused. Any one of them stops the scene's frames until it ends.
enum class AppPause : unsigned {
    AdCard = 1u << 0,      ///< an ad covers the screen
    FocusLost = 1u << 1,   ///< the window lost focus or was minimised
    Background = 1u << 2,  ///< the system sent the app to the background
    Portrait = 1u << 3,    ///< the screen is taller than wide: the game waits for landscape
};

struct SceneInfo {
    int index = -1;
    std::string name;
    /// Builds the scene's objects; creation steps run once it returns.
    std::function<void(Engine&)> build;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running; for the game's class-level accessors.
    static Engine* current();

    // Objects.
    /// A new active object in the current scene (or under parent).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Builds the template's tree as "<name>(Clone)", places it, activates it and returns its root.
    /// A template without a builder is logged and gives nullptr.
    SceneObject* instantiate(const Template& t, const vec3& position, const quat& rotation, Transform* parent = nullptr);
    SceneObject* instantiate(const Template& t, Transform* parent = nullptr);
    /// Removes the object (and its children) at the end of the frame, or after delay seconds of game
    /// time; the first request wins.
    void destroy(SceneObject& object, float delay = 0.f);
    void destroy(Component& component, float delay = 0.f);
    /// Keeps the object (a root) and its children across scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    /// First active object by name, or by "Parent/Child" path.
    SceneObject* find(const std::string& nameOrPath) const;
    /// First object by name or path, active or not.
    SceneObject* findAny(const std::string& nameOrPath) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Live objects in creation order (destroyed ones are skipped).
    std::vector<SceneObject*> objects() const;
    std::vector<SceneObject*> rootObjects() const;

    // The frame.
    /// Runs one frame of realDt seconds (clamped to maxFrameTime when clampFrames is set).
    void runFrame(double realDt);
    float maxFrameTime = 1.f / 3.f;
    bool clampFrames = true;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// Everything that stops and starts game time goes through this.
    TimeScale& timeScale() { return timeScale_; }
    Input& input() { return input_; }
    App& app() { return app_; }
    Random& random() { return random_; }
    PrefStore& prefs() { return prefs_; }
    /// Options as Settings last read them, valid while the store's changeCount() is `changes`.
    struct OptionCache {
        uint64_t changes = ~uint64_t(0);
        std::vector<std::pair<const char*, int>> values;  // by the option's key pointer
    };
    OptionCache& optionCache() const { return optionCache_; }

    // Scenes.
    void registerScene(SceneInfo scene);
    const SceneInfo* sceneInfo(int index) const;
    const SceneInfo* sceneInfo(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    /// Asks for the scene; it replaces the current one at the end of this frame. False (and a log line)
    /// for an unknown index or name.
    bool loadScene(int index);
    bool loadScene(const std::string& name);
    /// The same, at the end of the frame afterFrames frames later. Frames held by the app's pause
    /// count too, so a load asked for under an ad card still happens under it.
    bool loadScene(int index, int afterFrames);
    /// Loads a scene right now (start-up and tests); false for an unknown index.
    bool loadSceneNow(int index);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    bool loadPending() const { return pendingScene_ >= 0; }

    // Systems.
    template <class T, class... A>
    T& addSystem(A&&... args);
    template <class T>
    T* system() const;

    /// Calls fn, catching configuration errors so one bad component never stops the frame.
    void safeCall(Component* c, const char* step, const std::function<void()>& fn);
    /// Logs the message once per key.
    void reportOnce(const std::string& key, const std::string& message);

    /// Hash of the scene state: object names, flags and poses, the clocks, the generator and the store.
    uint64_t stateHash() const;

    /// Starts or ends one cause of the app's pause. While any cause lasts, frames run only input,
    /// the UI's pointer routing, the ad networks and drawing: no step, routine, delayed call,
    /// physics or clock of the scene moves, in game or real time. The store is committed and held
    /// input is let go when the pause begins; systems mute or resume. Components hear the window
    /// and background causes through onApplicationPause.
    void setAppPaused(AppPause cause, bool on);
    bool appPaused() const { return pauseCauses_ != 0; }
    bool appPausedBy(AppPause cause) const { return (pauseCauses_ & static_cast<unsigned>(cause)) != 0; }
    /// The system's background events.
    void setBackground(bool background) { setAppPaused(AppPause::Background, background); }
    bool inBackground() const { return appPausedBy(AppPause::Background); }

    /// Destroys every object, surviving ones too (shutdown and test teardown).
    void clear();

    // Used by components and objects.
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    bool routineRunning(RoutineId id) const;
    size_t routineCount() const;
    void cancelInvokes(const Component& owner, const std::string* method);
    bool invoking(const Component& owner, const std::string& method) const;
    /// Whether any component's onGUI step runs in this frame's GUI pass.
    bool guiStepsDue() const;

private:
    // What objects and components tell the engine, reached through detail::EngineHooks
    // (Engine_internal.h) by the engine's own sources only.
    friend struct detail::EngineHooks;
    void scheduleInvoke(Component& owner, const std::string& method, float delay, float rate);
    void componentAdded(Component& c);
    void activationChanged(SceneObject& root);
    void componentEnabledChanged(Component& c);

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        std::weak_ptr<const bool> ownerLife;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::weak_ptr<const bool> ownerLife;
        std::string method;
        double due;
        float rate;  // < 0: once
        bool cancelled = false;
    };

    struct PendingRemoval {
        SceneObject* object;
        Component* component;
        std::weak_ptr<const bool> life;
        double due;
    };

    void activate(Component& c);
    void deactivate(Component& c);
    void runRoutinePhase();
    void runInvokePhase();
    void runPausedFrame(double realDt);
    void resumeRoutine(RoutineEntry& e);
    void processRemovals(bool all);
    void destroyNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void compact();
    void doLoad(int index);
    SceneObject* findImpl(const std::string& nameOrPath, bool activeOnly) const;
    template <class F>
    void forEachStep(uint32_t bit, F&& call);

    Time time_;
    TimeScale timeScale_{time_};
    Input input_;
    App app_;
    Random random_;
    PrefStore prefs_;
    mutable OptionCache optionCache_;
    double fixedAccumulator_ = 0.0;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Creation order; removed components are dropped at the end of frames. Only the components
    // that have a step are visited for it, so idle components cost nothing per frame.
    // Components that may start, by the order they were added. One that is inactive, disabled
    // or not awake leaves it and comes back when it is enabled, so a scene's many idle
    // components cost nothing per frame.
    std::map<uint64_t, Component*> unstarted_;
    uint64_t componentsAdded_ = 0;
    void queueStart(Component& c);
    std::vector<Component*> stepped_[4];                   // update, late update, fixed update, GUI
    std::vector<std::unique_ptr<RoutineEntry>> routines_;  // stable addresses while resuming
    std::vector<InvokeEntry> invokes_;
    std::vector<PendingRemoval> pendingRemovals_;
    RoutineId nextRoutine_ = 1;
    std::vector<Component*> deferredActivation_;
    int deferDepth_ = 0;
    bool needsCompact_ = false;

    std::vector<SceneInfo> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int pendingSceneFrames_ = 0;
    void loadPendingScene();

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemBySlot_;  // by detail::systemSlot<T>()
    std::set<std::string> reported_;
    unsigned pauseCauses_ = 0;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!o || !o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto c = o->getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o || !o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* c : o->getComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T, class... A>
T& Engine::addSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    const size_t slot = detail::systemSlot<T>();
    if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
    systemBySlot_[slot] = s.get();
    const SystemPhase phase = ref.phase();
    // After the last system of its phase or an earlier one: phases in order, each in adding order.
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [phase](const std::unique_ptr<System>& other) { return other->phase() > phase; });
    systems_.insert(at, std::move(s));
    return ref;
}

template <class T>
T* Engine::system() const {
    const size_t slot = detail::systemSlot<T>();
    return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
}

}  // namespace sp
