/*
 * Replaces the program's global operator new and delete so that heap allocations can be counted
 * per thread while the memory still comes from the C heap. Each form of new ends in allocate() or
 * allocateAligned(), which call noteAllocation() before asking malloc or aligned_alloc. The on/off
 * flag is shared by all threads, while the total and the NotCounted depth belong to one thread
 * each, so a reading covers the calling thread alone. Frees are not counted.
 */
#include "engine/core/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaceable global allocation functions all go through allocate() below; the deallocation
// functions are replaced too, so that every pair stays malloc/free.
namespace {

std::atomic<bool> countingOn{false};
// Plain per-thread counter: no atomic traffic on the hot path.
thread_local std::uint64_t threadAllocations = 0;
// A depth instead of a flag, so that when an inner NotCounted ends, an outer one still holds
// counting off.
thread_local int notCountedDepth = 0;

void noteAllocation() {
    if (countingOn.load(std::memory_order_relaxed) && notCountedDepth == 0) ++threadAllocations;
}

// A request counts once, however often the loop retries. malloc(0) may return null, which would
// look like exhaustion here, so an empty request asks for one byte.
void* allocate(std::size_t size) {
    noteAllocation();
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free some memory, so the loop tries again; it ends on success, when no
        // handler is installed, or when the handler throws.
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    noteAllocation();
    // With size 20 and alignment 16, (20 + 15) / 16 * 16 gives 32; size 0 is taken as 1 and gives
    // 16.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size ? size : 1) + align - 1) / align * align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace engine::allocations {

void setCounting(bool on) { countingOn.store(on, std::memory_order_relaxed); }
bool counting() { return countingOn.load(std::memory_order_relaxed); }
std::uint64_t countOnThisThread() { return threadAllocations; }

NotCounted::NotCounted() { ++notCountedDepth; }
NotCounted::~NotCounted() { --notCountedDepth; }

}  // namespace engine::allocations

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The function is noexcept, so a bad_alloc or anything a new handler throws must become null
    // here; escaping would end the program.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// free() needs neither size nor alignment and also accepts aligned_alloc memory, so the other
// forms ignore their extra arguments.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
