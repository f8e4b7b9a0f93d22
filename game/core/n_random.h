#pragma once
// nRandom: the game's random source. Uniform and biased draws; every draw first grows the seed
// by a "millisecond" and re-seeds the generator: the wall clock's, or in a replayable run a
// sequence started from the run's seed.
//
// The course has a source of its own (CourseDraws switches to it while a segment is built), so
// that the course a seed gives never depends on what the ball does or what effects drew.
#include <cstdint>
#include <optional>

#include "engine/platform/random.h"

namespace game {

class nRandom {
public:
    // The running seed of the source in use; starts at the millisecond part of the local time.
    static std::int32_t seed;

    // Uniform integer with min <= result < max; equal bounds give min.
    static int get(int min, int max);
    // Uniform float between min and max, both included, bounds in either order.
    static float get(float min, float max);
    // Integer skewed towards max by a bias above 0.5 and towards min below; max is exclusive.
    static int biased(int min, int max, float bias);
    // Float skewed the same way; max itself can come out.
    static float biased(float min, float max, float bias);

    // The generator of the source in use, for the few draws that take numbers from it directly.
    static engine::Random& generator();

    // The skew of a uniform u in [0, 1] by `bias` (shared by both biased draws).
    static float biasFraction(float u, float bias);

    // Play's draws start from `seed` and grow by a sequence started from it, not by the clock.
    static void feedFromSeed(std::uint32_t seed);
    // The course's draws start from `courseSeed`; `alikeEveryRun`: each run's course starts
    // there again (restartCourse), else runs go on along one sequence.
    static void seedCourse(std::uint32_t courseSeed, bool alikeEveryRun);
    // A run starts: the course source starts again when every run is to be alike.
    static void restartCourse();
    // Both sources back on the clock (tests, and the end of a scripted run).
    static void feedFromClock();

    // While one lives, draws come from the course's source (nesting is fine).
    class CourseDraws {
    public:
        CourseDraws();
        ~CourseDraws();
        CourseDraws(const CourseDraws&) = delete;
        CourseDraws& operator=(const CourseDraws&) = delete;
    };

private:
    struct Source {
        std::int32_t seed = 0;
        std::optional<std::uint64_t> feed;  // the sequence's state; none: the clock
        engine::Random random;
    };
    static Source& course();
    static void swapWithCourse();
    static void updateSeed();

    static std::optional<std::uint64_t> feed_;  // play's sequence, as Source::feed
    static engine::Random* current_;
    static int courseDepth_;
    static std::optional<std::uint32_t> courseStart_;  // set when every run's course is alike
};

}  // namespace game
