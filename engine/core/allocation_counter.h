#pragma once
// Counts the heap allocations (operator new) made on each thread while counting is on, so that
// the statistics can say how many allocations a physics step or a frame costs. Off, an
// allocation pays one relaxed load of a flag.
#include <cstdint>

namespace engine::allocations {

// Turns counting on or off for every thread.
void setCounting(bool on);
bool counting();
// Allocations made on the calling thread while counting was on, since the thread started.
std::uint64_t countOnThisThread();

// While one lives, this thread's allocations are not counted: for calls into a library whose
// own work is not ours to count (a software graphics driver compiles its shaders with a C++
// compiler on the calling thread, at the first draw with a new state). Nests.
class NotCounted {
public:
    NotCounted();
    ~NotCounted();
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;
};

}  // namespace engine::allocations
