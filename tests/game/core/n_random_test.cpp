/*
 * Checks the game's random source, which adds the clock's current millisecond to one static seed
 * for a draw and starts a new sequence from the sum. The tests therefore steer the clock: a fixed
 * millisecond makes the next seed predictable, and a counting clock gives long series of differing
 * draws. The seed carries over from test to test, so a test either sets it or reads it before
 * drawing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "core_world.h"
#include "engine/platform/random.h"
#include "game/core/n_random.h"

using game::nRandom;

namespace {

void fixMillisecond(int ms) {
    engine::LocalTime t;
    t.millisecond = ms;
    engine::Clock::application().setFixedTime(t);
}

// The application clock is shared by the whole program; restoring it in the destructor also covers
// a test that stops at a failed assertion.
struct SystemClockAfter : ::testing::Test {
    ~SystemClockAfter() override { engine::Clock::application().useSystemTime(); }
};

using RandomSource = SystemClockAfter;

TEST_F(RandomSource, EqualBoundsOfBiasedDrawsReturnThemWithoutReseeding) {
    fixMillisecond(321);
    const std::int32_t before = nRandom::seed;
    EXPECT_EQ(nRandom::biased(3, 3, 0.4f), 3);
    EXPECT_EQ(nRandom::biased(3.5f, 3.5f, 0.8f), 3.5f);
    EXPECT_EQ(nRandom::seed, before);
    nRandom::get(0, 10);  // an ordinary draw does re-seed
    // The sum is taken in unsigned numbers because signed overflow is undefined in C++; a seed of
    // 100 becomes 421.
    EXPECT_EQ(nRandom::seed, static_cast<std::int32_t>(static_cast<std::uint32_t>(before) + 321u));
}

TEST_F(RandomSource, SeedGrowsWithWrapAround) {
    fixMillisecond(5);
    nRandom::seed = INT32_MAX;
    nRandom::get(0.0f, 1.0f);
    // One step past the largest value is the smallest, and the remaining four of the five come on
    // top.
    EXPECT_EQ(nRandom::seed, INT32_MIN + 4);
}

TEST_F(RandomSource, BiasedIntegerNeverReachesMax) {
    coretest::CountingClock clock;
    // The values 0.49 and 0.5 stand on either side of the point where the formula changes.
    for (float bias : {0.1f, 0.3f, 0.49f, 0.5f, 0.7f, 0.9f}) {
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            const int v = nRandom::biased(0, 9, bias);
            ASSERT_GE(v, 0) << "bias " << bias;
            ASSERT_LE(v, 8) << "bias " << bias;
            seen.insert(v);
        }
        // Keeps a source that returns one constant from passing the range checks.
        EXPECT_GT(seen.size(), 3u) << "bias " << bias;
    }
}

TEST_F(RandomSource, BiasSkewsTheMeanAsDocumented) {
    coretest::CountingClock clock;
    struct Case {
        float bias;
        double mean;
    };
    // Mean of the fraction: bias/(1+bias) below 0.5, 1/(2-bias) from 0.5 on.
    for (Case c : {Case{0.1f, 0.1 / 1.1}, Case{0.4f, 0.4 / 1.4}, Case{0.5f, 1.0 / 1.5}, Case{0.9f, 1.0 / 1.1}}) {
        double sum = 0.0;
        const int n = 6000;
        for (int i = 0; i < n; ++i) {
            const float v = nRandom::biased(10.0f, 20.0f, c.bias);
            ASSERT_GE(v, 10.0f);
            ASSERT_LE(v, 20.0f);
            sum += (v - 10.0f) / 10.0f;
        }
        // For bias 0.4 the expected fraction is about 0.286, a mean draw of 12.86. With 6000 draws
        // the chance error of the mean is below 0.007, well inside the tolerance.
        EXPECT_NEAR(sum / n, c.mean, 0.02) << "bias " << c.bias;
    }
}

TEST_F(RandomSource, BiasedFloatFollowsItsFormulaOnEitherSideOfOneHalf) {
    for (float bias : {0.5f, 0.4999f}) {
        fixMillisecond(17);
        const std::int32_t next = static_cast<std::int32_t>(static_cast<std::uint32_t>(nRandom::seed) + 17u);
        // A second generator with the seed that the draw is about to use yields the same uniform
        // number. The two formulas differ widely at one half: for u = 0.25 the result is 4 at bias
        // 0.5 and about 2.54 just below it.
        engine::Random mirror(static_cast<std::uint32_t>(next));
        const float u = mirror.range(0.0f, 1.0f);
        const float f = bias >= 0.5f ? std::sqrt(u) : 1.0f - std::pow(1.0f - u, bias);
        EXPECT_FLOAT_EQ(nRandom::biased(2.0f, 6.0f, bias), 2.0f + 4.0f * f) << "bias " << bias;
    }
}

TEST_F(RandomSource, UniformBoundsAndOrder) {
    coretest::CountingClock clock;
    std::set<int> pair;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(nRandom::get(0, 1), 0);
        pair.insert(nRandom::get(0, 2));
        // Bounds in the wrong order are accepted and cover the same range.
        const float f = nRandom::get(5.0f, 2.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
    }
    EXPECT_EQ(pair, (std::set<int>{0, 1}));
    EXPECT_EQ(nRandom::get(4, 4), 4);
}

TEST_F(RandomSource, DrawsInMillisecondZeroRestartTheSameSequence) {
    fixMillisecond(0);
    // Adding zero leaves the seed as it was, so both draws start the same sequence.
    const int a = nRandom::get(0, 1000000);
    const int b = nRandom::get(0, 1000000);
    EXPECT_EQ(a, b);
    fixMillisecond(1);
    std::set<int> differ;
    for (int i = 0; i < 5; ++i) differ.insert(nRandom::get(0, 1000000));
    EXPECT_EQ(differ.size(), 5u);  // same millisecond, yet a new seed each time
}

}  // namespace
