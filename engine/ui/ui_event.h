#pragma once
// UiEvent: the listener list of a control's event (a button's click, a slider's value change).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = std::uint32_t;

    // Adds a listener, called after those already there; the handle removes just this one.
    Handle addListener(Listener listener) {
        listeners_.push_back({++lastHandle_, std::move(listener)});
        return lastHandle_;
    }
    // Removes one listener; an unknown handle changes nothing.
    void removeListener(Handle handle) {
        std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls the listeners present when the call starts, in order. A listener may add or remove
    // listeners (even all of them); the change applies from the next invoke on.
    void invoke(Args... args) const {
        const std::vector<Entry> current = listeners_;
        for (const Entry& entry : current)
            if (entry.listener) entry.listener(args...);
    }

private:
    struct Entry {
        Handle handle;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Handle lastHandle_ = 0;
};

}  // namespace engine
