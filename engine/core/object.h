#pragma once
// Base of everything a Ref can point at: game objects and their components.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Generational handle: a slot index plus the slot's generation when the object took it.
// A handle whose generation no longer matches its slot names an object that is gone.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

struct ObjectIdHash {
    // Both halves in one 64-bit key, whatever the width of size_t (32 bits in WebAssembly).
    std::size_t operator()(ObjectId id) const {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
    }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Stable for the object's lifetime; never reused for another object.
    ObjectId id() const { return id_; }

    // The live object behind an id, or nullptr once it has been removed.
    static Object* find(ObjectId id);

    // Number of live objects in the process (game objects and components).
    static std::size_t liveCount();

private:
    ObjectId id_;
};

}  // namespace engine
