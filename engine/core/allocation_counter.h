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

}  // namespace engine::allocations
