// The engine's schedule: routines resumed once per frame and delayed calls by name.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Engine_internal.h"
#include "platform/engine/Log.h"

namespace sp {

using detail::destroyChain;
using detail::kTimeSlack;

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    // Returns id 0 when there is nothing to run, and adds no entry.
    if (!routine.valid()) return 0;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutine_++;
    e->owner = &owner;
    e->ownerLife = owner.lifeToken();
    // The entry takes over the coroutine frame here, so from now on destroyChain has to free it.
    e->handle = routine.release();
    // The reference points at the heap entry, not at a vector slot, so it stays good when the
    // routine starts others and routines_ grows.
    RoutineEntry& ref = *e;
    routines_.push_back(std::move(e));
    // A routine runs at once up to its first wait.
    resumeRoutine(ref);
    // The id comes back even if the first run already finished the routine; routineRunning then
    // answers false for it.
    return ref.id;
}

namespace {
bool ready(const Routine::promise_type& p) {
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::Frame: return detail::RoutineClock::frame >= p.resumeFrame;
        case WaitKind::Seconds: return detail::RoutineClock::gameTime + kTimeSlack >= p.until;
        case WaitKind::RealSeconds: return detail::RoutineClock::realTime + kTimeSlack >= p.until;
        case WaitKind::Child: return false;
    }
    return false;
}
}  // namespace

// Resumes the innermost nested routine that is due, then climbs: when a child finishes, the loop
// goes round and its parent continues in the same call. With A waiting for B, B's last step and
// A's next one happen in one frame.
void Engine::resumeRoutine(RoutineEntry& e) {
    for (;;) {
        if (e.stopped || !e.handle) return;
        // The life token is tested before the body runs, because the body belongs to an owner that
        // may be gone.
        if (e.ownerLife.expired()) {
            e.stopped = true;
            return;
        }
        Routine::Handle parent{};
        Routine::Handle leaf = e.handle;
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        if (!leaf.done() && !ready(leaf.promise())) return;
        if (!leaf.done()) {
            // Cleared before resuming so that the body can set its next wait; a wait set earlier
            // would otherwise still be read afterwards.
            leaf.promise().wait = WaitKind::None;
            e.running = true;
            leaf.resume();
            e.running = false;
            // The exception is taken out of the promise and rethrown inside safeCall under the
            // owner's name. An error in a nested routine ends the whole chain, not just the child.
            if (auto err = leaf.promise().error) {
                leaf.promise().error = nullptr;
                safeCall(e.owner, "routine", [err] { std::rethrow_exception(err); });
                e.stopped = true;
                return;
            }
            // The body may have stopped its own routine while it ran, in which case neither the
            // parent nor a new child may go on.
            if (e.stopped) return;
        }
        if (!leaf.done()) {
            if (leaf.promise().wait == WaitKind::Child) continue;  // start the nested routine now
            return;
        }
        if (!parent) {
            e.stopped = true;  // finished
            return;
        }
        // The child's frame is freed first and the parent's pointer cleared right after, or a
        // later destroyChain on the parent would free it twice.
        destroyChain(leaf);
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
    }
}

void Engine::runRoutinePhase() {
    // The count is fixed up front: routines started during the loop have already run to their
    // first wait and are next looked at in the following phase.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped) continue;
        if (!e.owner->alive() || !e.owner->object().activeInHierarchy()) {
            // Being inactive ends a routine for good rather than pausing it, as nothing here
            // clears the flag again.
            e.stopped = true;
            continue;
        }
        resumeRoutine(e);
    }
    // Removal waits until the loop is over so that indices hold. An entry still running is kept,
    // since a coroutine may only be destroyed while suspended.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        if (!e->stopped || e->running) return false;
        destroyChain(e->handle);
        return true;
    });
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id) {
            e->stopped = true;
            // A routine that stops itself is only flagged here; runRoutinePhase frees its frame
            // later.
            if (!e->running) {
                destroyChain(e->handle);
                e->handle = {};
            }
        }
}

void Engine::stopRoutinesOf(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) {
                destroyChain(e->handle);
                e->handle = {};
            }
        }
}

bool Engine::routineRunning(RoutineId id) const {
    for (auto& e : routines_)
        if (e->id == id) return !e->stopped;
    return false;
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; }));
}

// ---------------------------------------------------------------- delayed calls

void Engine::scheduleInvoke(Component& owner, const std::string& method, float delay, float rate) {
    // A negative delay counts as 0. A negative rate is stored as -1 and means one call; other
    // rates are at least 0.001 s, so a rate of 0 still moves the due time forward.
    invokes_.push_back({&owner, owner.lifeToken(), method, time_.time + std::max(0.f, delay),
                        rate < 0 ? -1.f : std::max(rate, 1e-3f)});
}

// A null method cancels every call of this owner. Entries are only flagged, which lets a called
// method cancel others while runInvokePhase is still walking the list.
void Engine::cancelInvokes(const Component& owner, const std::string* method) {
    for (auto& i : invokes_)
        if (i.owner == &owner && (!method || i.method == *method)) i.cancelled = true;
}

bool Engine::invoking(const Component& owner, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& i) {
        return i.owner == &owner && !i.cancelled && i.method == method && !i.ownerLife.expired();
    });
}

void Engine::runInvokePhase() {
    const size_t n = invokes_.size();
    for (size_t k = 0; k < n; ++k) {
        if (invokes_[k].cancelled || invokes_[k].ownerLife.expired()) {
            invokes_[k].cancelled = true;
            continue;
        }
        if (time_.time + kTimeSlack < invokes_[k].due) continue;
        Component* owner = invokes_[k].owner;
        // A copy, because the call below may grow invokes_ and move the stored string.
        const std::string method = invokes_[k].method;
        // The entry is updated before the call, so a method that cancels itself keeps that result.
        // Repeats count from the due time, not from now: due 1.0 at rate 0.5, run at 1.2, is next
        // due at 1.5.
        if (invokes_[k].rate < 0)
            invokes_[k].cancelled = true;
        else
            invokes_[k].due += invokes_[k].rate;
        owner->callMethod(method);  // may append to invokes_: index k stays valid, references not
    }
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled; });
}

}  // namespace sp
