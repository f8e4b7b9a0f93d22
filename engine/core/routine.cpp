/*
 * Advances a chain of coroutines one step at a time: step() passes the outer frame to advance(),
 * which recurses through promise.nested to the innermost routine, and currentWait() follows the
 * same chain to find what that routine waits for.
 */
#include "engine/core/routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::step() {
    if (done()) return false;
    advance(handle_);
    return !handle_.done();
}

Wait Routine::currentWait() const {
    if (!handle_) return {};
    Handle innermost = handle_;
    while (innermost.promise().nested) innermost = innermost.promise().nested;
    return innermost.promise().wait;
}

void Routine::advance(Handle handle) {
    promise_type& promise = handle.promise();
    for (;;) {
        if (promise.nested) {
            advance(promise.nested);
            if (!promise.nested.done()) return;
            // The finished child's frame is freed and the loop goes on, so the parent continues
            // past its co_await within the same step.
            promise.nested.destroy();
            promise.nested = {};
        }
        promise.wait = {};
        handle.resume();
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
        // A routine that has just started awaiting a nested one runs it to its first wait now.
        if (handle.done() || !promise.nested) return;
    }
}

}  // namespace engine
