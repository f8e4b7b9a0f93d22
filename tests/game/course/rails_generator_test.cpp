// The wooden rails segment's geometry, checked on the real segment templates built step by step:
// board count, drift, flips, joints to the anchor, gems, exit and step count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <gtest/gtest.h>

#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/course/wooden_rails.h"
#include "segment_build.h"

namespace {

using course_test::CourseWorld;
using course_test::Piece;
using game::WoodenRails;
using RailsBuild = course_test::SegmentBuild<WoodenRails>;
using RailsOptions = course_test::SegmentBuildOptions<WoodenRails>;

// Absolute slack for the comparisons here, since recorded positions come from float subtraction
// and addition of world coordinates.
constexpr float kTolerance = 1e-3f;

// Searching backwards from index 0 can match only at the very start, so this is a prefix test: any
// name beginning with "Board" counts.
bool isBoard(const Piece& p) { return p.kind.rfind("Board", 0) == 0; }

// Checks everything the routine promises, whatever the draws were.
void expectRailsRules(const RailsBuild& build) {
    // These values were copied after the tweak and before the routine ran, so `v.endZOffset` is
    // the starting value and `build.endZOffset` the one written back.
    const WoodenRails& v = *build.authored;
    std::vector<Piece> boards;
    for (const Piece& p : build.pieces)
        if (isBoard(p)) boards.push_back(p);
    const int n = static_cast<int>(boards.size());
    // A failed ASSERT leaves only this helper, so callers that loop look at HasFailure()
    // themselves. With a positive minimum it also guards `boards.back()` below.
    ASSERT_GE(n, v.minWoods);
    ASSERT_LT(n, v.maxWoods) << "maxWoods itself is never drawn";
    EXPECT_EQ(build.steps, n + 1) << "one board per step, then the exit";

    for (int i = 0; i < n; ++i) {
        const Piece& b = boards[static_cast<std::size_t>(i)];
        const std::string where = "board " + std::to_string(i);
        EXPECT_EQ(b.step, i + 1) << where;
        EXPECT_NEAR(b.position.y, 0.0f, kTolerance) << where;
        // Spacing counts from the segment itself: with origin z 10 and interval 1.1, board 3 lies
        // at 13.3.
        EXPECT_NEAR(b.position.z, build.origin.z + static_cast<float>(i) * v.woodsInterval, kTolerance) << where;
        if (i == 0) {
            EXPECT_NEAR(b.position.x, build.origin.x, kTolerance) << "the first board is on the segment";
        } else {
            // The limit is on the sideways step from the previous board; the distance from the
            // segment may add up beyond it.
            EXPECT_LE(std::abs(b.position.x - boards[static_cast<std::size_t>(i - 1)].position.x), 4.0f + kTolerance) << where;
        }
        // Each axis flipped half-way round or not: the rotation is a diagonal of signs.
        const glm::mat3 turn = glm::mat3_cast(b.rotation);
        // glm indexes the column first. Taking absolute values accepts any mix of half turns, such
        // as diagonal (1, -1, -1) for one about x, and rejects any tilt.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::abs(turn[c][r]), r == c ? 1.0f : 0.0f, kTolerance) << where;
    }
    const Piece& last = boards.back();
    EXPECT_NEAR(build.endXOffset, last.position.x - build.origin.x, kTolerance);
    // The first board adds no length, so n boards lengthen the exit by n - 1 intervals.
    EXPECT_NEAR(build.endZOffset, v.endZOffset + static_cast<float>(n - 1) * v.woodsInterval, kTolerance);

    // Gems above a board of the same step, within the scatter.
    for (const Piece& gem : build.of("Gem")) {
        const auto board = std::find_if(boards.begin(), boards.end(), [&](const Piece& b) { return b.step == gem.step; });
        ASSERT_NE(board, boards.end());
        // Removing the board's place and the fixed offset leaves the random scatter alone, which
        // may reach `gemRange` to either side on each axis.
        const glm::vec3 off = gem.position - board->position - v.gemOffset;
        EXPECT_LE(std::abs(off.x), v.gemRange.x + kTolerance);
        EXPECT_LE(std::abs(off.y), v.gemRange.y + kTolerance);
        EXPECT_LE(std::abs(off.z), v.gemRange.z + kTolerance);
    }
}

// The anchor has left the segment for one interval beyond the last board, and holds every board.
void expectAnchored(const RailsBuild& build) {
    const WoodenRails& v = *build.authored;
    const Piece* anchor = nullptr;
    std::vector<const Piece*> boards;
    for (const Piece& p : build.pieces) {
        if (p.kind == "Anchor") anchor = &p;
        if (isBoard(p)) boards.push_back(&p);
    }
    ASSERT_NE(anchor, nullptr) << "the anchor is a sibling of the segment";
    EXPECT_EQ(anchor->step, 1);
    // Pieces are recorded once, when first seen, so the anchor must already be at its final place
    // after step 1. Five boards at 1.1 from z 10 put it at 15.5, while the last board is at 14.4.
    EXPECT_NEAR(anchor->position.z, build.origin.z + v.woodsInterval * static_cast<float>(boards.size()), kTolerance);
    const auto* body = anchor->object->getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    for (const Piece* b : boards) {
        const auto* joint = b->object->getComponent<engine::ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->connectedBody.get(), body);
    }
}

class RailsTemplates : public ::testing::TestWithParam<const char*> {};

TEST_P(RailsTemplates, FollowTheLayoutRulesAtEveryDifficulty) {
    CourseWorld world;
    RailsOptions options;
    // The joint checks follow object pointers, so they have to run inside the build, before it
    // destroys its content roots. The layout rules use copied values and can run afterwards.
    options.inspect = expectAnchored;
    for (float difficulty : {0.1f, 0.4f, 0.7f}) {
        world.game().gameDifficulty = difficulty;
        for (int run = 0; run < 15; ++run) {
            SCOPED_TRACE(std::string(GetParam()) + " difficulty " + std::to_string(difficulty));
            expectRailsRules(course_test::buildSegment(world, GetParam(), options));
            world.engine().scene().flushRemovals();
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Course, RailsTemplates,
                         ::testing::Values("Segments/RailsShort", "Segments/RailsLong", "Segments/RailsDrift"));

TEST(RailsGenerator, TheDefaultsLayFiveToNineteenBoards) {
    CourseWorld world;
    RailsOptions options;
    options.tweak = [](WoodenRails& r) {
        const WoodenRails defaults;
        r.minWoods = defaults.minWoods;
        r.maxWoods = defaults.maxWoods;
        r.woodsInterval = defaults.woodsInterval;
    };
    // Both start outside the expected range, so the first run replaces them. Were the 15 counts
    // equally likely, 300 runs would miss a given one about once in a billion.
    int fewest = 100, most = 0;
    for (int run = 0; run < 300; ++run) {
        const RailsBuild build = course_test::buildSegment(world, "Segments/RailsShort", options);
        expectRailsRules(build);
        const int n = build.steps - 1;
        fewest = std::min(fewest, n);
        most = std::max(most, n);
        world.engine().scene().flushRemovals();
        if (HasFailure()) return;
    }
    EXPECT_EQ(fewest, 5);
    EXPECT_EQ(most, 19);
}

TEST(RailsGenerator, FiveBoardsAtTheDefaultIntervalGrowTheExitBy4Point4) {
    CourseWorld world;
    RailsOptions options;
    options.tweak = [](WoodenRails& r) {
        // The upper bound is exclusive, so 5 and 6 leave five boards as the only possible draw.
        r.minWoods = 5;
        r.maxWoods = 6;
        r.woodsInterval = 1.1f;
        r.endZOffset = 1.0f;
    };
    const RailsBuild build = course_test::buildSegment(world, "Segments/RailsShort", options);
    EXPECT_EQ(build.steps, 6);
    // Five boards span four intervals: 4 * 1.1 = 4.4 on top of the starting 1.0.
    EXPECT_NEAR(build.endZOffset, 1.0f + 4.4f, kTolerance);
}

TEST(RailsGenerator, AtHighDifficultyTheDriftIsMostlyTheFullFourUnits) {
    CourseWorld world;
    world.game().gameDifficulty = 0.7f;
    int steps = 0, full = 0;
    for (int run = 0; run < 20; ++run) {
        const RailsBuild build = course_test::buildSegment(world, "Segments/RailsLong", RailsOptions{});
        std::vector<Piece> boards;
        for (const Piece& p : build.pieces)
            if (isBoard(p)) boards.push_back(p);
        // `steps` counts pairs of neighbouring boards here, not routine steps; `full` gains one
        // for each pair 4 units apart in either direction.
        for (std::size_t i = 1; i < boards.size(); ++i, ++steps)
            full += std::abs(std::abs(boards[i].position.x - boards[i - 1].position.x) - 4.0f) < kTolerance;
        world.engine().scene().flushRemovals();
    }
    // The comparison is strict, so builds that yield no pairs fail as 0 > 0.
    EXPECT_GT(full, steps / 2) << full << " of " << steps;
}

}  // namespace

namespace {

TEST(RailsGenerator, WithoutBoardsOrAnchorItStillRunsItsStepsAndSetsTheExit) {
    CourseWorld world;
    RailsOptions options;
    options.tweak = [](WoodenRails& r) {
        // The shared layout rules can't be used on this build, as they need at least one board;
        // the step count and exit are checked directly instead.
        r.boards.clear();
        r.joint.reset();
        r.gem.reset();
        r.minWoods = 6;
        r.maxWoods = 7;
    };
    const RailsBuild build = course_test::buildSegment(world, "Segments/RailsShort", options);
    EXPECT_EQ(build.steps, 7);
    EXPECT_TRUE(build.of("Board").empty());
    // The six drawn places still count although nothing is laid: five intervals between them, and
    // a seventh step for the exit.
    EXPECT_NEAR(build.endZOffset, build.authored->endZOffset + 5.0f * build.authored->woodsInterval, kTolerance);
}

}  // namespace
