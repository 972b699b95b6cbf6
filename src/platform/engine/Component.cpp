#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Engine_internal.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace sp {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    // Keeps what follows the last "::", so "sp::AudioSource" becomes "AudioSource".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) detail::EngineHooks::componentEnabledChanged(engine(), *this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && alive(); }

RoutineId Component::startRoutine(Routine routine) {
    if (!alive() || destroying_) return 0;
    if (!object_->activeInHierarchy()) {
        engine().reportOnce(concat("routine-inactive:", object_->name(), typeName()),
                            concat("routine of ", typeName(), " on inactive object '", object_->name(), "' not started"));
        return 0;
    }
    return engine().startRoutine(*this, std::move(routine));
}

RoutineId Component::startRoutine(const std::string& name) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.first == name; });
    if (it == routines_.end()) {
        engine().reportOnce(concat("routine:", typeName(), name),
                            concat(typeName(), " has no routine named '", name, "'"));
        return 0;
    }
    // The stored factory makes a new Routine for each call, so one name can be running several
    // times, each under its own id.
    const RoutineId id = startRoutine(it->second());
    if (id) namedRunning_.emplace_back(name, id);
    return id;
}

void Component::stopRoutine(RoutineId id) {
    if (id && object_) engine().stopRoutine(id);
}

void Component::stopRoutine(const std::string& name) {
    // Stops every run recorded under the name. The entries are erased afterwards, not while this
    // loop walks them.
    for (auto& [n, id] : namedRunning_)
        if (n == name) stopRoutine(id);
    std::erase_if(namedRunning_, [&](auto& p) { return p.first == name; });
}

void Component::stopAllRoutines() {
    if (object_) engine().stopRoutinesOf(*this);
    namedRunning_.clear();
}

// The negative rate is what tells a single call from a repeating one.
void Component::invoke(const std::string& method, float delay) { invokeRepeating(method, delay, -1.f); }

void Component::invokeRepeating(const std::string& method, float delay, float rate) {
    if (!hasMethod(method)) {
        engine().reportOnce(concat("invoke:", typeName(), method),
                            concat(typeName(), " has no method named '", method, "' to invoke"));
        return;
    }
    detail::EngineHooks::scheduleInvoke(engine(), *this, method, delay, rate);
}

// A null name stands for all of this component's pending calls; the overload below passes a
// pointer to a single name.
void Component::cancelInvoke() { engine().cancelInvokes(*this, nullptr); }
void Component::cancelInvoke(const std::string& method) { engine().cancelInvokes(*this, &method); }
bool Component::isInvoking(const std::string& method) const { return engine().invoking(*this, method); }

bool Component::hasMethod(const std::string& name) const {
    return std::any_of(methods_.begin(), methods_.end(), [&](auto& m) { return m.first == name; });
}

bool Component::callMethod(const std::string& name, const MessageArg& arg) {
    // The first match ends the search, so a second method exposed under the same name is not
    // reached from here. True means that the name was found, whatever came of the call.
    for (auto& method : methods_) {
        if (method.first != name) continue;
        auto& fn = method.second;  // a plain reference: older compilers cannot capture bindings
        engine().safeCall(this, name.c_str(), [&] { fn(arg); });
        return true;
    }
    return false;
}

void Component::exposeMethod(std::string name, std::function<void(const MessageArg&)> fn) {
    methods_.emplace_back(std::move(name), std::move(fn));
}

void Component::exposeMethod(std::string name, std::function<void()> fn) {
    // The wrapper drops the argument, so that both kinds of method fit one table.
    methods_.emplace_back(std::move(name), [f = std::move(fn)](const MessageArg&) { f(); });
}

void Component::exposeRoutine(std::string name, std::function<Routine()> make) {
    routines_.emplace_back(std::move(name), std::move(make));
}

}  // namespace sp
