#pragma once
// Ref<T>: a weak handle to a game object or component. It tests false once the target is removed.
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : id_(static_cast<const Object&>(target).id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr when it was never set or has been removed.
    T* get() const { return static_cast<T*>(Object::find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    // Two refs are equal when they name the same object: refs to two removed objects differ,
    // and a removed object's ref never equals one to whatever reuses its slot.
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine
