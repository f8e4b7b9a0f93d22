#pragma once
// FrameSchedule: the ticks at which frames paced to a fixed interval show, on a counter that should
// only rise, but may be stepped (a suspended machine, a clock set back under a virtual machine).
#include <cstdint>

namespace engine {

class FrameSchedule {
public:
    // The tick at which the frame finished at `now` may show. A frame that ran late starts a new
    // schedule instead of hurrying the next ones; a counter that went back does too, so that the
    // wait is never longer than one interval.
    std::uint64_t nextSlot(std::uint64_t now, std::uint64_t interval);
    // Forgets the schedule (the pacing changed).
    void restart() { next_ = 0; }

private:
    std::uint64_t next_ = 0;
};

}  // namespace engine
