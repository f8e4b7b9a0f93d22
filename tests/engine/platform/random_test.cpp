/*
 * Checks the random generator against its bounds, against std::mt19937 and against itself after
 * reseeding. Seeds are fixed throughout, so the statistical checks give the same result on each
 * run. Integer ranges exclude their upper bound and float ranges include both. Float draws are an
 * integer step from 0 to kFloatSteps mapped by pointBetween, which is why that mapping is also
 * tested alone at its ends and middle.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 20000;

TEST(Random, IntegerRangeNeverDrawsItsUpperBound) {
    Random random(1);
    struct Case {
        int min, maxExclusive;
    };
    // The ranges are narrow, so 20000 draws should meet every value: -3 to 4 has 4 - (-3) = 7 of
    // them. The last range ends at INT_MAX to catch overflow near the limit.
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{INT_MAX - 2, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int drawn = random.range(c.min, c.maxExclusive);
            ASSERT_GE(drawn, c.min);
            ASSERT_LT(drawn, c.maxExclusive);
            seen.insert(drawn);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.maxExclusive - c.min));  // every value comes
    }
    // This range spans more than an int can hold, so max minus min would overflow in int
    // arithmetic. Its values are too many to count, and only the bound is checked.
    for (int i = 0; i < 100; ++i) {
        const int drawn = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(drawn, INT_MAX);
    }
}

TEST(Random, DrawsAreThoseOfTheStandardTwisterBeforeAndAfterItTakesOver) {
    // Reseeded at varied points, so that the cheap start, its hand-over at the 228th number and
    // the full generator after it all meet the standard engine behind the same distributions.
    for (const std::uint32_t seed : {0u, 1u, 5489u, 123456789u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        Random random(seed);
        std::mt19937 reference(seed);
        for (int draw = 0; draw < 1200; ++draw) {
            // Reseeding at 300 and again at 301 restarts the generator after a single draw, and
            // 900 does so after a long run. Both engines must restart together or all later draws
            // differ.
            if (draw == 300 || draw == 301 || draw == 900) {
                // The sum wraps in 32 bits, alike for both engines: 0xffffffff + 300 becomes 299.
                random.seed(seed + static_cast<std::uint32_t>(draw));
                reference.seed(seed + static_cast<std::uint32_t>(draw));
            }
            // Mixing the kinds of draw also checks how many raw numbers each one consumes, since
            // one number too many or too few would shift every draw after it.
            switch (draw % 4) {
                case 0: ASSERT_EQ(random.next(), reference()) << draw; break;
                case 1:
                    // The standard distribution includes its upper bound, so the exclusive 50
                    // becomes 49.
                    ASSERT_EQ(random.range(-50, 50), std::uniform_int_distribution<int>(-50, 49)(reference)) << draw;
                    break;
                case 2:
                    ASSERT_EQ(random.range(INT_MIN, INT_MAX),
                              std::uniform_int_distribution<int>(INT_MIN, INT_MAX - 1)(reference))
                        << draw;
                    break;
                default:
                    ASSERT_EQ(random.range(0.0f, 1.0f),
                              Random::pointBetween(
                                  0.0f, 1.0f, std::uniform_int_distribution<std::uint32_t>(0, Random::kFloatSteps)(reference)))
                        << draw;
            }
        }
    }
}

TEST(Random, EmptyIntegerRangeGivesMin) {
    Random random(2);
    // An empty or reversed integer range returns its first argument, unlike a reversed float
    // range, which still draws between the two bounds.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(7, 3), 7);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatPointsReachBothBoundsExactly) {
    struct Case {
        float min, max;
    };
    // 5 to -2 is reversed, and 2.5 to 2.5 has no width. For -3e38 to 3e38 the difference, 6e38, is
    // beyond the largest float, so a formula using max - min would give infinity.
    for (const Case c :
         {Case{0, 1}, Case{-1, 1}, Case{0.1f, 0.3f}, Case{5, -2}, Case{-3e38f, 3e38f}, Case{2.5f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        EXPECT_EQ(Random::pointBetween(c.min, c.max, 0), c.min);
        EXPECT_EQ(Random::pointBetween(c.min, c.max, Random::kFloatSteps), c.max);
        const float middle = Random::pointBetween(c.min, c.max, Random::kFloatSteps / 2);
        EXPECT_FLOAT_EQ(middle, c.min * 0.5f + c.max * 0.5f);
    }
}

TEST(Random, FloatDrawsStayWithinTheBoundsAndSpreadEvenly) {
    Random random(3);
    double sum = 0;
    int lowerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float drawn = random.range(-2.0f, 6.0f);
        ASSERT_GE(drawn, -2.0f);
        ASSERT_LE(drawn, 6.0f);
        sum += drawn;
        lowerHalf += drawn < 2.0f ? 1 : 0;
        const float reversed = random.range(1.0f, 0.0f);
        ASSERT_GE(reversed, 0.0f);
        ASSERT_LE(reversed, 1.0f);
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The midpoint of -2 and 6 is 2, so the mean should lie there and half the draws below it.
    // With 20000 draws the mean's standard error is about 0.016, well inside the tolerance of 0.1.
    EXPECT_NEAR(sum / kDraws, 2.0, 0.1);
    EXPECT_NEAR(static_cast<double>(lowerHalf) / kDraws, 0.5, 0.02);
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SameSeedSameSequence) {
    const auto sequence = [](Random& random) {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(random.range(0, 1000)));
            values.push_back(random.value());
        }
        return values;
    };
    Random first(42);
    Random second(7);
    const std::vector<float> fromFirst = sequence(first);
    EXPECT_NE(sequence(second), fromFirst);
    // second has already drawn a whole sequence from seed 7; reseeding must leave no trace of it.
    second.seed(42);
    EXPECT_EQ(sequence(second), fromFirst);
    first.seed(42);
    EXPECT_EQ(sequence(first), fromFirst);
}

}  // namespace
}  // namespace engine
