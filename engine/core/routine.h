#pragma once
// Stepwise routines: C++20 coroutines that wait between their steps.
//
//   Routine build() {
//       for (int i = 0; i < 10; ++i) { placePiece(i); co_await nextPhysicsStep(); }
//       co_await gameSeconds(0.5);
//       co_await otherRoutine();   // runs the nested routine to its end, then continues
//   }
//
// Started from a behaviour (Behaviour::startRoutine) the engine resumes a routine when its wait
// is over. Held by hand, `step()` resumes it once whatever it waits for: one step per call.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine_compat.h"

namespace engine {

enum class WaitKind : std::uint8_t {
    NextFrame,         // the next rendered frame (also what a routine waits for at its start)
    NextPhysicsStep,   // the next physics step, before the simulation
    EndOfPhysicsStep,  // the end of the next physics step, after the simulation and its reports
    GameSeconds,       // seconds of scaled game time (stands still at time scale 0)
    RealSeconds,       // seconds of real time
};

struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
};

inline Wait nextFrame() { return {WaitKind::NextFrame, 0.0}; }
inline Wait nextPhysicsStep() { return {WaitKind::NextPhysicsStep, 0.0}; }
inline Wait endOfPhysicsStep() { return {WaitKind::EndOfPhysicsStep, 0.0}; }
inline Wait gameSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
inline Wait realSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept { promise.wait = wait; }
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        promise_type& promise;
        Handle nested;
        bool await_ready() const noexcept { return !nested; }
        void await_suspend(Handle) noexcept { promise.nested = nested; }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        Handle nested;  // a routine this one awaits; owned here until it ends
        std::exception_ptr error;

        ~promise_type() {
            if (nested) nested.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        WaitAwaiter await_transform(Wait w) noexcept { return {*this, w}; }
        NestedAwaiter await_transform(Routine&& routine) noexcept { return {*this, routine.release()}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Resumes the routine once, ignoring what it waits for. Returns true while it has more steps.
    // An exception thrown inside the routine comes out of here.
    bool step();
    bool done() const { return !handle_ || handle_.done(); }
    // What the innermost running routine waits for now.
    Wait currentWait() const;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() { return std::exchange(handle_, {}); }
    static void advance(Handle handle);

    Handle handle_;
};

// Names a routine started on a behaviour, so that it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
