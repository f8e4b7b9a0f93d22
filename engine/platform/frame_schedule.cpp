/*
 * Hands out start ticks one interval apart, restarting from now when the counter strays more than
 * an interval either way.
 */
#include "engine/platform/frame_schedule.h"

namespace engine {

std::uint64_t FrameSchedule::nextSlot(std::uint64_t now, std::uint64_t interval) {
    const bool late = now > next_ + interval;
    const bool counterWentBack = next_ > now + interval;
    if (next_ == 0 || late || counterWentBack) next_ = now;
    const std::uint64_t slot = next_;
    next_ += interval;
    return slot;
}

}  // namespace engine
