#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/engine/Engine_internal.h"
#include "platform/engine/Log.h"

namespace sp {

// One set of clocks for the process, not one per engine. The constructor zeroes them, runFrame
// copies time_ into them, and a paused frame moves only the frame number.
double detail::RoutineClock::gameTime = 0.0;
double detail::RoutineClock::realTime = 0.0;
uint64_t detail::RoutineClock::frame = 0;

namespace {
Engine* g_current = nullptr;
using detail::destroyChain;
using detail::kTimeSlack;
}  // namespace

Engine* Engine::current() { return g_current; }

size_t detail::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::Engine() {
    g_current = this;
    detail::RoutineClock::gameTime = 0;
    detail::RoutineClock::realTime = 0;
    detail::RoutineClock::frame = 0;
}

Engine::~Engine() {
    // Goes first, so the last onDisable and onDestroy calls still find the systems in place and
    // the store open.
    clear();
    systems_.clear();
    prefs_.close();
    // A newer engine may have taken over the pointer; it is cleared only if it still refers to
    // this one.
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::createObject(std::string name, Transform* parent) {
    // The vector holds pointers, so references to objects stay valid when it grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.transform().awoken_ = true;
    o.transform().started_ = true;  // a transform has no steps
    if (parent) {
        o.transform().setParentLink(parent);
        // A child created under an inactive parent starts inactive in the hierarchy, so components
        // added to it are not woken yet.
        o.activeInHierarchy_ = parent->object().activeInHierarchy();
    }
    return o;
}

SceneObject* Engine::instantiate(const Template& t, const vec3& position, const quat& rotation, Transform* parent) {
    if (!t) {
        reportOnce("template:" + t.name, concat("template '", t.name, "' has no builder; nothing instantiated"));
        return nullptr;
    }
    SceneObject& root = createObject(t.name + "(Clone)", parent);
    // Kept inactive while the builder runs: componentAdded then wakes nothing, and awake() first
    // runs when the whole tree exists and stands at its final pose.
    root.setActive(false);
    try {
        t.build(root);
    } catch (const std::exception& e) {
        logError("template '", t.name, "' failed to build: ", e.what());
    }
    // Also reached after a builder threw: whatever it had built by then is placed, activated and
    // returned.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    root.setActive(true);
    return &root;
}

SceneObject* Engine::instantiate(const Template& t, Transform* parent) {
    return instantiate(t, parent ? parent->position() : vec3(0.f), parent ? parent->rotation() : quat(1, 0, 0, 0),
                       parent);
}

void Engine::destroy(SceneObject& o, float delay) {
    // A later request does not shorten an earlier one: destroy(o, 5) followed by destroy(o) still
    // removes the object after 5 seconds.
    if (!o.alive() || o.destroyAt_) return;  // the first request wins
    // The due moment is in game time, so it holds while the scale is 0 or the app is paused. At
    // time 10 a delay of 2 gives 12; a negative delay counts as 0.
    o.destroyAt_ = time_.time + std::max(0.f, delay);
    // The life token lets processRemovals see that the object has already died some other way
    // before it touches the raw pointer.
    pendingRemovals_.push_back({&o, nullptr, o.lifeToken(), *o.destroyAt_});
}

void Engine::destroy(Component& c, float delay) {
    if (!c.alive() || c.destroying_) return;
    // An object cannot go on without its transform, so removing the transform removes the whole
    // object.
    if (&c == &c.object().transform()) {
        destroy(c.object(), delay);
        return;
    }
    c.destroying_ = true;
    pendingRemovals_.push_back({nullptr, &c, c.lifeToken(), time_.time + std::max(0.f, delay)});
}

// The mark goes on the root of the tree because doLoad asks only root objects whether they
// survive.
void Engine::dontDestroyOnLoad(SceneObject& o) { o.transform().root().object().survives_ = true; }

// Looks for the last path part first and then checks the names upwards. For "A/B/C" it takes each
// object named C and wants parent B and grandparent A; A itself need not be a root. The first
// match in creation order wins.
SceneObject* Engine::findImpl(const std::string& path, bool activeOnly) const {
    std::vector<std::string> parts;
    size_t start = 0;
    // The end of the string counts as a separator, so the last part is stored too and parts is
    // never empty.
    for (size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    for (auto& o : objects_) {
        if (!o || !o->alive() || o->name() != parts.back()) continue;
        if (activeOnly && !o->activeInHierarchy()) continue;
        const Transform* t = &o->transform();
        bool match = true;
        // Starts at the part before the last and counts down to 0; with a plain name the body does
        // not run.
        for (size_t k = parts.size() - 1; k-- > 0;) {
            t = t->parent();
            if (!t || t->object().name() != parts[k]) {
                match = false;
                break;
            }
        }
        if (match) return o.get();
    }
    return nullptr;
}

// An empty path is turned away here because findImpl would split it into one empty part and match
// an object without a name.
SceneObject* Engine::find(const std::string& p) const { return p.empty() ? nullptr : findImpl(p, true); }
SceneObject* Engine::findAny(const std::string& p) const { return p.empty() ? nullptr : findImpl(p, false); }

SceneObject* Engine::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o && o->alive() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && o->alive() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Engine::objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && o->alive()) out.push_back(o.get());
    return out;
}

// Returns a separate list, so clear and doLoad can destroy objects while walking it.
std::vector<SceneObject*> Engine::rootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && o->alive() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- activation

namespace {
// Index into stepped_. Pass only the four bits that have a list: any other bit would land in the
// GUI slot.
int stepSlot(uint32_t bit) {
    switch (bit) {
        case kStepUpdate: return 0;
        case kStepLateUpdate: return 1;
        case kStepFixedUpdate: return 2;
        default: return 3;  // kStepGui
    }
}
}  // namespace

void Engine::queueStart(Component& c) {
    if (c.started_ || c.startQueued_ || !c.alive()) return;
    c.startQueued_ = true;
    unstarted_.emplace(c.addedSeq_, &c);
}

void Engine::componentAdded(Component& c) {
    c.addedSeq_ = ++componentsAdded_;
    queueStart(c);
    for (uint32_t bit : {kStepUpdate, kStepLateUpdate, kStepFixedUpdate, kStepGui})
        if (c.steps_ & bit) stepped_[stepSlot(bit)].push_back(&c);
    if (c.object().activeInHierarchy()) activate(c);
}

void Engine::activate(Component& c) {
    if (deferDepth_ > 0) {
        deferredActivation_.push_back(&c);
        return;
    }
    if (!c.alive()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        safeCall(&c, "awake", [&] { c.awake(); });
    }
    if (c.alive() && c.enabled_ && !c.enableCalled_ && c.object().activeInHierarchy()) {
        c.enableCalled_ = true;
        queueStart(c);
        safeCall(&c, "onEnable", [&] { c.onEnable(); });
    }
}

void Engine::deactivate(Component& c) {
    // onDisable runs only to answer an earlier onEnable, but routines are stopped either way.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        safeCall(&c, "onDisable", [&] { c.onDisable(); });
    }
    stopRoutinesOf(c);
}

void Engine::activationChanged(SceneObject& root) {
    const Transform* p = root.transform().parent();
    const bool now = root.activeSelf() && (!p || p->object().activeInHierarchy());
    if (now == root.activeInHierarchy_) {
        // Children may still differ after a re-parent; settle them.
        for (Transform* ch : std::vector<Transform*>(root.transform().children()))
            if (ch->object().alive() && ch->object().activeInHierarchy_ != (ch->object().activeSelf_ && now))
                activationChanged(ch->object());
        return;
    }
    root.activeInHierarchy_ = now;
    std::vector<Ref<Component>> comps;
    for (auto& c : root.components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get()) {
            if (now)
                activate(*c);
            else
                deactivate(*c);
        }
    std::vector<Ref<SceneObject>> kids;
    for (Transform* ch : root.transform().children()) kids.emplace_back(&ch->object());
    for (auto& k : kids)
        if (SceneObject* o = k.get()) activationChanged(*o);
}

void Engine::componentEnabledChanged(Component& c) {
    if (!c.object().activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        queueStart(c);
        safeCall(&c, "onEnable", [&] { c.onEnable(); });
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        safeCall(&c, "onDisable", [&] { c.onDisable(); });
    }
}

// ---------------------------------------------------------------- errors

void Engine::safeCall(Component* c, const char* step, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const MissingReference& e) {
        const std::string who = c ? concat("'", c->object().name(), "' ", c->typeName()) : std::string("engine");
        const std::string field = e.label().empty() ? e.type() : e.label();
        // The key joins component, step and field, so a step that fails every frame is logged
        // once, while another component with the same fault still gets its own line.
        reportOnce(concat("ref:", static_cast<const void*>(c), step, field),
                   concat("configuration error: ", who, ".", step, " uses the unset reference ", field,
                          "; step skipped"));
    } catch (const std::exception& e) {
        const std::string who = c ? concat("'", c->object().name(), "' ", c->typeName()) : std::string("engine");
        reportOnce(concat("exc:", static_cast<const void*>(c), step, e.what()),
                   concat("error in ", who, ".", step, ": ", e.what(), "; step skipped"));
    }
}

void Engine::reportOnce(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) logError(message);
}

// ---------------------------------------------------------------- frame

template <class F>
void Engine::forEachStep(uint32_t bit, F&& call) {
    std::vector<Component*>& list = stepped_[stepSlot(bit)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];  // by index: steps may add components and grow the list
        if (!c->started_ || !c->enabled_ || !c->alive() || !c->object_->activeInHierarchy_) continue;
        try {
            call(*c);
        } catch (...) {
            safeCall(c,
                     bit == kStepUpdate        ? "update"
                     : bit == kStepLateUpdate  ? "lateUpdate"
                     : bit == kStepFixedUpdate ? "fixedUpdate"
                                               : "onGUI",
                     [] { throw; });
        }
    }
}

// Uses the same conditions as forEachStep; a change to one must be made in the other.
bool Engine::guiStepsDue() const {
    for (const Component* c : stepped_[stepSlot(kStepGui)])
        if (c->started_ && c->enabled_ && c->alive() && c->object_->activeInHierarchy_) return true;
    return false;
}

void Engine::runFrame(double realDt) {
    if (!(realDt >= 0)) realDt = 0;  // also catches NaN
    if (clampFrames) realDt = std::min(realDt, static_cast<double>(maxFrameTime));
    app_.advanceClock(realDt);
    if (appPaused()) {
        runPausedFrame(realDt);
        return;
    }
    const float scale = std::max(0.f, time_.timeScale);
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.deltaTime = static_cast<float>(realDt * scale);
    time_.unscaledTime += realDt;
    time_.time += realDt * scale;
    time_.timeSinceLevelLoad += realDt * scale;
    detail::RoutineClock::gameTime = time_.time;
    detail::RoutineClock::realTime = time_.unscaledTime;
    detail::RoutineClock::frame = time_.frameCount;

    input_.beginFrame();
    for (auto& s : systems_) s->beginFrame();

    fixedAccumulator_ += realDt * scale;
    const double fixedDt = time_.fixedDeltaTime;
    while (fixedAccumulator_ + kTimeSlack >= fixedDt) {
        fixedAccumulator_ -= fixedDt;
        const float frameDt = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        forEachStep(kStepFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDt;
    }

    // First-frame steps of components that have not started.
    // In the order they were added; one added by a start waits for the next frame, one enabled
    // by it starts now if it was added after the one starting.
    if (!unstarted_.empty()) {
        const uint64_t last = componentsAdded_;
        for (auto it = unstarted_.begin(); it != unstarted_.end() && it->first <= last;) {
            const uint64_t seq = it->first;
            Component* c = it->second;
            // Started, gone, or waiting to be enabled (which queues it again): it leaves the queue.
            unstarted_.erase(it);
            c->startQueued_ = false;
            if (!c->started_ && c->alive() && c->awoken_ && c->enabled_ && c->object_->activeInHierarchy_) {
                c->started_ = true;
                if (c->steps_ & kStepStart) safeCall(c, "start", [c] { c->start(); });
            }
            it = unstarted_.upper_bound(seq);
        }
    }

    forEachStep(kStepUpdate, [](Component& c) { c.update(); });
    runInvokePhase();
    runRoutinePhase();
    for (auto& s : systems_) s->animate(time_.deltaTime);
    forEachStep(kStepLateUpdate, [](Component& c) { c.lateUpdate(); });
    for (auto& s : systems_) s->lateFrame(time_.deltaTime);

    for (auto& s : systems_) s->render();
    forEachStep(kStepGui, [](Component& c) { c.onGUI(); });
    for (auto& s : systems_) s->afterGui();

    processRemovals(false);
    loadPendingScene();
    for (auto& s : systems_) s->endFrame();
    compact();
    prefs_.commitWithoutWaiting();  // a frame never waits for the disk
}

void Engine::runPausedFrame(double realDt) {
    // The scene's clocks hold; only the frame count moves, so frame-stamped work stays ordered.
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    // Zero for whatever reads it while drawing or while a new scene is built; the game and real
    // time totals are left untouched.
    time_.deltaTime = 0.f;
    detail::RoutineClock::frame = time_.frameCount;

    input_.beginFrame();
    for (auto& s : systems_) s->beginFrame();
    for (auto& s : systems_) s->render();
    for (auto& s : systems_) s->afterGui();
    // Only what was removed during this frame (a closed ad card) is due: game time stands still.
    processRemovals(false);
    // A load asked for before the pause goes ahead; the new scene's first steps wait for the game.
    loadPendingScene();
    compact();
    prefs_.commitWithoutWaiting();  // a frame never waits for the disk
}

// ---------------------------------------------------------------- removal

void Engine::processRemovals(bool all) {
    // onDisable and onDestroy may ask for more removals, and the next round takes those already
    // due. The limit of 16 rounds stops a chain that keeps creating and destroying; the rest waits
    // for the next frame.
    for (int round = 0; round < 16 && !pendingRemovals_.empty(); ++round) {
        std::vector<PendingRemoval> due, later;
        for (auto& p : pendingRemovals_) {
            if (p.life.expired()) continue;
            (all || p.due <= time_.time + kTimeSlack ? due : later).push_back(p);
        }
        // Replaced before the callbacks run, so requests they make are added to the new queue and
        // not lost.
        pendingRemovals_ = std::move(later);
        if (due.empty()) return;
        for (auto& p : due) {
            // An earlier entry of the same batch may have taken this one along, as when a parent
            // and its child are both due.
            if (p.life.expired()) continue;
            if (p.object)
                destroyNow(*p.object);
            else
                destroyComponentNow(*p.component);
        }
    }
}

// Runs in three passes over the whole tree: every onDisable, then every onDestroy, and only then
// is anything marked dead. During the callbacks, objects in the tree can still reach each other.
// The memory stays until compact.
void Engine::destroyNow(SceneObject& root) {
    if (!root.alive()) return;
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->alive()) continue;
        tree.push_back(o);
        // Pushed in reverse so that they come off the stack in order: children A, B give A,
        // everything below A, then B.
        for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend(); ++it)
            stack.push_back(&(*it)->object());
    }
    for (SceneObject* o : tree)
        for (auto& c : o->components())
            if (c->alive() && c->enableCalled_) {
                c->enableCalled_ = false;
                safeCall(c.get(), "onDisable", [&] { c->onDisable(); });
            }
    for (SceneObject* o : tree)
        for (auto& c : o->components())
            if (c->alive() && c->awoken_) {
                c->awoken_ = false;
                safeCall(c.get(), "onDestroy", [&] { c->onDestroy(); });
            }
    for (SceneObject* o : tree) {
        for (auto& c : o->components()) {
            stopRoutinesOf(*c);
            c->expire();
        }
        o->expire();
    }
    // Only the root is unlinked, since its parent lives on; links inside the dead tree go with it.
    root.transform().detachFromParent();
    needsCompact_ = true;
}

void Engine::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        safeCall(&c, "onDisable", [&] { c.onDisable(); });
    }
    // A component that never woke gets no onDestroy.
    if (c.awoken_) safeCall(&c, "onDestroy", [&] { c.onDestroy(); });
    stopRoutinesOf(c);
    c.expire();
    needsCompact_ = true;
}

void Engine::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(unstarted_, [](const auto& entry) { return !entry.second->alive(); });
    for (auto& list : stepped_) std::erase_if(list, [](Component* c) { return !c->alive(); });
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        if (e->running || !e->ownerLife.expired()) return false;
        destroyChain(e->handle);
        return true;
    });
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.ownerLife.expired(); });
    for (auto& o : objects_) {
        if (!o) continue;
        if (!o->alive()) {
            o.reset();
            continue;
        }
        // Destroyed components of a live object are released too.
        if (std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); }))
            o->componentsChanged();
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
}

void Engine::setAppPaused(AppPause cause, bool on) {
    const unsigned bit = static_cast<unsigned>(cause);
    const unsigned before = pauseCauses_;
    pauseCauses_ = on ? (before | bit) : (before & ~bit);
    if (pauseCauses_ == before) return;
    if (before == 0) {
        // Leaving the window may be the last the game sees of the process: that commit waits for the
        // disk. An ad card comes up inside a frame, which must not.
        constexpr unsigned kLeaving = static_cast<unsigned>(AppPause::FocusLost) |
                                      static_cast<unsigned>(AppPause::Background);
        if (bit & kLeaving)
            prefs_.commit();
        else
            prefs_.commitWithoutWaiting();
        input_.releaseAll();
    }
    if ((before == 0) != (pauseCauses_ == 0)) {
        // Whatever reads the time scale (guns, look, dialogs) sees the pause too.
        if (pauseCauses_ != 0)
            timeScale_.hold("app paused", true);
        else
            timeScale_.release("app paused");
        for (auto& s : systems_) s->paused(pauseCauses_ != 0);
    }
    constexpr unsigned kWindow = static_cast<unsigned>(AppPause::FocusLost) | static_cast<unsigned>(AppPause::Background);
    const bool wasAway = (before & kWindow) != 0, away = (pauseCauses_ & kWindow) != 0;
    if (wasAway != away) {
        // The network may have changed while the player was away.
        if (!away) app_.forgetReachability();
        std::vector<Ref<Component>> listeners;
        for (auto& o : objects_) {
            if (!o || !o->alive() || !o->activeInHierarchy()) continue;
            for (auto& c : o->components())
                if (c->alive() && c->isActiveAndEnabled()) listeners.emplace_back(c.get());
        }
        for (auto& r : listeners)
            if (Component* c = r.get()) safeCall(c, "onApplicationPause", [c, away] { c->onApplicationPause(away); });
    }
}

// Frees memory on the spot and destroys all remaining routine frames, so call it between frames,
// not from a step or a routine.
void Engine::clear() {
    for (SceneObject* r : rootObjects()) destroyNow(*r);
    pendingRemovals_.clear();
    compact();
    for (auto& e : routines_) destroyChain(e->handle);
    routines_.clear();
    invokes_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(SceneInfo scene) {
    // Registering an index again replaces the earlier scene.
    std::erase_if(scenes_, [&](const SceneInfo& s) { return s.index == scene.index; });
    scenes_.push_back(std::move(scene));
    std::sort(scenes_.begin(), scenes_.end(), [](auto& a, auto& b) { return a.index < b.index; });
}

// The pointer leads into scenes_ and holds only until the next registerScene, which may move the
// entries.
const SceneInfo* Engine::sceneInfo(int index) const {
    for (auto& s : scenes_)
        if (s.index == index) return &s;
    return nullptr;
}

const SceneInfo* Engine::sceneInfo(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

std::string Engine::activeSceneName() const {
    const SceneInfo* s = sceneInfo(activeScene_);
    return s ? s->name : std::string();
}

bool Engine::loadScene(int index) { return loadScene(index, 0); }

bool Engine::loadScene(int index, int afterFrames) {
    if (!sceneInfo(index)) {
        logError("scene load refused: no scene with build index ", index);
        return false;
    }
    // There is one pending slot: a later request replaces an earlier one along with its frame
    // count.
    pendingScene_ = index;
    pendingSceneFrames_ = std::max(0, afterFrames);
    return true;
}

// Called once at the end of each frame, paused or not. A load asked for during frame 10 with
// afterFrames 2 counts down at the end of frames 10 and 11 and loads at the end of 12.
void Engine::loadPendingScene() {
    if (pendingScene_ < 0) return;
    if (pendingSceneFrames_ > 0) {
        --pendingSceneFrames_;
        return;
    }
    // The slot is emptied before loading, so an awake() in the new scene can ask for another load
    // without losing it.
    doLoad(std::exchange(pendingScene_, -1));
}

bool Engine::loadScene(const std::string& name) {
    const SceneInfo* s = sceneInfo(name);
    if (!s) {
        logError("scene load refused: no scene named '", name, "'");
        return false;
    }
    pendingScene_ = s->index;
    pendingSceneFrames_ = 0;
    return true;
}

// Replaces the scene and frees the old objects before returning, so a component of the current
// scene must not call it from a step.
bool Engine::loadSceneNow(int index) {
    if (!sceneInfo(index)) {
        logError("scene load refused: no scene with build index ", index);
        return false;
    }
    doLoad(index);
    compact();
    return true;
}

void Engine::doLoad(int index) {
    const SceneInfo* info = sceneInfo(index);
    if (!info) return;
    prefs_.checkpoint();  // behind the loading card, where a wait for the disk goes unseen
    // Systems hear of the change while the old objects are still alive.
    for (auto& s : systems_) s->sceneUnloading();
    for (SceneObject* r : rootObjects())
        if (!r->survivesLoad()) destroyNow(*r);
    // Set before the build, so builders and awake() already see the new index.
    activeScene_ = index;
    time_.timeSinceLevelLoad = 0;
    timeScale_.sceneChanged();
    // From here activate only queues components; the count drops again even when the build throws
    // a standard exception.
    ++deferDepth_;
    try {
        info->build(*this);
    } catch (const std::exception& e) {
        logError("scene ", index, " failed to build: ", e.what());
    }
    --deferDepth_;
    // Creation steps run once the whole scene exists, so lookups by name find later objects too.
    std::vector<Ref<Component>> pending;
    // Turned into Refs so that a component destroyed by another's awake() is skipped.
    for (Component* c : deferredActivation_) pending.emplace_back(c);
    deferredActivation_.clear();
    // An object deactivated in the meantime is passed over; activationChanged wakes its components
    // when it becomes active.
    for (auto& r : pending)
        if (Component* c = r.get(); c && c->object().activeInHierarchy()) activate(*c);
    for (auto& s : systems_) s->sceneLoaded(index);
}

// ---------------------------------------------------------------- state hash

uint64_t Engine::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        auto p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto mixStr = [&](const std::string& s) {
        mix(s.data(), s.size());
        mix("\0", 1);
    };
    for (auto& o : objects_) {
        if (!o || !o->alive()) continue;
        mixStr(o->name());
        mixStr(o->tag());
        const int flags = (o->activeSelf() ? 1 : 0) | (o->activeInHierarchy() ? 2 : 0) | (o->layer() << 2);
        mix(&flags, sizeof flags);
        const vec3 p = o->transform().localPosition();
        const quat q = o->transform().localRotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        for (auto& c : o->components()) {
            const int e = c->enabled() ? 1 : 0;
            mix(&e, sizeof e);
        }
    }
    mix(&time_.frameCount, sizeof time_.frameCount);
    mix(&time_.time, sizeof time_.time);
    const uint64_t rs = random_.state();
    mix(&rs, sizeof rs);
    for (auto& [k, v] : prefs_.snapshot()) {
        mixStr(k);
        mix(&v, sizeof v);
    }
    mix(&activeScene_, sizeof activeScene_);
    return h;
}

}  // namespace sp
