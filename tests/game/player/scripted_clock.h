#pragma once
// Play draws its numbers from the clock's milliseconds: a clock that ticks in a fixed pattern,
// and a course source started from a fixed seed, give the same courses on every run of a test.
#include "engine/platform/clock.h"
#include "game/core/n_random.h"

namespace player_test {

class ScriptedClock {
public:
    ScriptedClock() {
        game::nRandom::seed = 1234;
        game::nRandom::seedCourse(1234, false);
        engine::Clock::application().setSource([this] {
            engine::LocalTime t;
            t.year = 2026;
            t.millisecond = static_cast<int>((++reads_ * 7919u) % 1000u);
            return t;
        });
    }
    ~ScriptedClock() {
        engine::Clock::application().useSystemTime();
        game::nRandom::feedFromClock();
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

private:
    unsigned reads_ = 0;
};

}  // namespace player_test
