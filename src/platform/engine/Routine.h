// Routines: C++20 coroutines owned by a component, resumed by the engine once per frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace sp {

enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                           // game or real time at which a timed wait ends
        uint64_t resumeFrame = 0;                   // first frame a frame wait may resume on
        std::coroutine_handle<promise_type> child;  // a nested routine this one waits for
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    /// `co_await otherRoutine()` runs the nested routine to its end before going on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
/// The engine's clock as seen by awaiters; set by the engine before it resumes routines.
struct RoutineClock {
    static double gameTime;
    static double realTime;
    static uint64_t frame;
};
}  // namespace detail

namespace wait {

/// Waits the given seconds of game (scaled) time; a time scale of 0 holds it.
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().until = detail::RoutineClock::gameTime + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real (unscaled) time.
struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().until = detail::RoutineClock::realTime + seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine phase; goes on while the time scale is 0.
struct Frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Frame;
        h.promise().resumeFrame = detail::RoutineClock::frame + 1;
    }
    void await_resume() const noexcept {}
};

inline Seconds seconds(double s) { return {s}; }
inline RealSeconds realSeconds(double s) { return {s}; }
inline Frame frame() { return {}; }

}  // namespace wait

/// Identifies a started routine so it can be stopped; 0 means none.
using RoutineId = uint64_t;

}  // namespace sp
