// The grid segment's geometry and gem spacing, checked on the real segment templates built step
// by step: rows, tile gaps, row centres, heights, tilts, stairs, gems, exit and step count.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "grid_build.h"

namespace {

using course_test::BuildOptions;
using course_test::CourseWorld;
using course_test::GridBuild;
using course_test::Piece;
using game::PlatformInstantiator;

// Positions go through several float additions on their way along the field, so they are compared
// with this slack in world units and not for equality.
constexpr float kTolerance = 1e-3f;

int stairsFor(float rise) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and
    // 3.5 gives 4, where std::round would give 3 for the first. A rise of 0.4 or less, including a
    // negative one, gives no stairs.
    const float n = std::nearbyint(rise);
    return n > 0.0f ? static_cast<int>(n) : 0;
}

// Checks everything the build's layout rules promise, whatever the random draws were.
void expectGridRules(const GridBuild& build) {
    // The expected ranges are computed from the settings the segment was built with, so the same
    // checks serve each template and each tweak.
    const PlatformInstantiator& v = *build.authored;
    // Half the spread of the interval is the largest push and the mean is the distance between row
    // bases. An interval of 2 to 4 gives rows 3 apart with a push of 0 to 1.
    const float zIntervalRange = (v.maxZInterval - v.minZInterval) * 0.5f;
    const float rowAdvance = (v.minZInterval + v.maxZInterval) * 0.5f;
    const int preStairs = v.useStairPre ? stairsFor(v.stairPreY) : 0;
    // The drop after the field is authored as a negative height, so its sign is turned first: -3
    // gives three stairs, 0 or a positive value none.
    const int postStairs = v.useStairPost ? stairsFor(-v.stairPostY) : 0;
    const std::vector<Piece> tiles = build.of("Tile");
    const std::vector<Piece> stairs = build.of("Stair");
    const std::vector<Piece> gems = build.of("Gem");
    // Stairs come in build order, so the first preStairs entries belong before the field and the
    // rest after it. The index arithmetic below relies on this count, and a failed ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_EQ(stairs.size(), static_cast<std::size_t>(preStairs + postStairs));

    // Steps: one per tile, one for the stairs before, one for the exit, one for the stairs after.
    EXPECT_EQ(build.steps, static_cast<int>(tiles.size()) + (v.useStairPre ? 1 : 0) + 1 + (v.useStairPost ? 1 : 0));
    // The step for the stairs is spent whenever useStairPre is set, even when the rounded count is
    // 0. A stairPreY of 0.4 lays nothing, yet the first tile still comes in step 2.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i].step, static_cast<int>(i) + 1 + (v.useStairPre ? 1 : 0)) << "one tile per physics step";

    // Stairs before the field: heights 0..n-1 from the previous exit, kStairLength apart.
    for (int k = 0; k < preStairs; ++k) {
        const Piece& s = stairs[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.step, 1);
        EXPECT_NEAR(s.position.x, build.origin.x, kTolerance);
        EXPECT_NEAR(s.position.y, static_cast<float>(k) * PlatformInstantiator::kStairHeight, kTolerance);
        EXPECT_NEAR(s.position.z, build.origin.z - v.startZOffset + static_cast<float>(k) * PlatformInstantiator::kStairLength,
                    kTolerance);
    }

    // Rows: tiles of a row sit at its base z plus a push of 0..zIntervalRange; the first tile on
    // the row centre, each further one a gap of minXInterval..maxXInterval beyond one end.
    const float firstRowZ = build.origin.z + static_cast<float>(preStairs) * PlatformInstantiator::kStairLength;
    int previousRow = -1;
    // Both ends start at the segment's origin, so the first row passes through the same centre
    // check as the later ones, with a previous width of 0.
    float left = build.origin.x, right = build.origin.x, rowY = v.yPos;
    int rowTiles = 0, rowsSeen = 0;
    for (const Piece& tile : tiles) {
        // The row is recovered from z alone. This works because the push is smaller than the row
        // advance as long as minZInterval is above 0. The tolerance keeps a tile that rounding put
        // just short of its base from being counted in the row before.
        const int row = static_cast<int>(std::floor((tile.position.z - firstRowZ + kTolerance) / rowAdvance));
        ASSERT_GE(row, previousRow) << "rows are laid in order along +z";
        const float push = tile.position.z - (firstRowZ + static_cast<float>(row) * rowAdvance);
        EXPECT_GE(push, -kTolerance);
        EXPECT_LE(push, zIntervalRange + kTolerance);
        if (row != previousRow) {
            // A row's tile count is known only when the next row begins, so it is checked here for
            // the row just finished. The last row has no successor and is checked after the loop.
            if (previousRow >= 0) {
                EXPECT_GE(rowTiles, v.minXNumber);
                EXPECT_LE(rowTiles, v.maxXNumber);
            }
            // The centre stays within half the previous row's width (plus the jitter) of its middle.
            const float reach = (right - left) * 0.5f + v.xRange + kTolerance;
            EXPECT_LE(std::abs(tile.position.x - (left + right) * 0.5f), reach) << "row " << row;
            if (previousRow < 0) {
                EXPECT_NEAR(tile.position.y, v.yPos, kTolerance) << "the first row is at yPos";
            } else {
                const float rise = tile.position.y - rowY;
                // Rows without tiles leave a jump in the index but still change the height. Two
                // rows up allow a rise of twice yOffset, give or take twice yRange.
                const int rowsUp = row - previousRow;
                EXPECT_LE(std::abs(rise - static_cast<float>(rowsUp) * v.yOffset), static_cast<float>(rowsUp) * v.yRange + kTolerance);
            }
            left = right = tile.position.x;
            rowY = tile.position.y;
            rowTiles = 0;
            ++rowsSeen;
            previousRow = row;
        } else {
            EXPECT_NEAR(tile.position.y, rowY, kTolerance) << "a row is level";
            float gap = 0.0f;
            // left and right hold the outer tiles of the row so far. A tile beyond right widens
            // the row there; any other is measured against left. One placed between them gives a
            // negative gap and fails the lower bound when minXInterval is positive.
            if (tile.position.x > right) {
                gap = tile.position.x - right;
                right = tile.position.x;
            } else {
                gap = left - tile.position.x;
                left = tile.position.x;
            }
            EXPECT_GE(gap, v.minXInterval - kTolerance) << "row " << row;
            EXPECT_LE(gap, v.maxXInterval + kTolerance) << "row " << row;
        }
        ++rowTiles;

        // Tilts: whole steps of rotationScale degrees within the range on each axis.
        const glm::vec3 euler = engine::eulerFromQuat(tile.rotation);
        for (int axis = 0; axis < 3; ++axis) {
            // Angles above 180 are folded to negative ones first, so 350 becomes -10 and can be
            // compared with a range around zero. A rotationScale of 0 counts as no steps, which
            // avoids a division by zero.
            float degrees = euler[axis] > 180.0f ? euler[axis] - 360.0f : euler[axis];
            const float steps = v.rotationScale != 0.0f ? degrees / v.rotationScale : 0.0f;
            EXPECT_NEAR(steps, std::round(steps), 0.01f) << "axis " << axis;
            EXPECT_GE(std::round(steps), -static_cast<float>(v.rotationRange[axis]));
            // The range is open at the top: a rotationRange of 3 allows -3 to 2 steps. For a range
            // of 0 the max keeps the upper bound at 0 instead of -1.
            EXPECT_LE(std::round(steps), std::max(0.0f, static_cast<float>(v.rotationRange[axis]) - 1.0f));
        }
    }
    // Only rows with tiles can be seen in the pieces. When rows may be empty, the number seen says
    // nothing about the number laid, so the check is left out.
    if (v.minXNumber > 0) {
        EXPECT_GE(rowsSeen, v.minZNumber);
        EXPECT_LE(rowsSeen, v.maxZNumber);
        if (!tiles.empty()) {
            EXPECT_GE(rowTiles, v.minXNumber);
            EXPECT_LE(rowTiles, v.maxXNumber);
        }
    }

    // Gems: above a tile of the same step, every k-th tile of the field.
    int lastGemTile = 0;
    // Gem and tile are paired by their step number, which is unique among tiles because only one
    // is laid per step.
    for (const Piece& g : gems) {
        std::size_t tileIndex = 0;
        while (tileIndex < tiles.size() && tiles[tileIndex].step != g.step) ++tileIndex;
        ASSERT_LT(tileIndex, tiles.size()) << "a gem comes with a tile";
        const glm::vec3 offset = g.position - tiles[tileIndex].position - v.gemOffset;
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), v.gemRange[axis] + kTolerance);
        const int ordinal = static_cast<int>(tileIndex) + 1;
        // Ordinals count from 1, so 0 in lastGemTile can mean that no gem has come yet. With
        // intervals of 3 to 8 the first gem may be on any of tiles 1 to 8, and each later one is 3
        // to 8 tiles further on.
        const int spacing = ordinal - lastGemTile;
        if (lastGemTile == 0) {
            EXPECT_GE(spacing, 1);
            EXPECT_LE(spacing, std::max(1, v.gemIntervalMax));
        } else {
            EXPECT_GE(spacing, std::max(1, v.gemIntervalMin));
            EXPECT_LE(spacing, std::max(1, v.gemIntervalMax));
        }
        lastGemTile = ordinal;
    }
    // No stretch of the field is longer than the largest interval without a gem.
    if (v.gem && v.gemIntervalMax >= 1) {
        // With a largest interval of 8 at most seven tiles may follow the last gem; the eighth
        // would have received one.
        EXPECT_LE(static_cast<int>(tiles.size()) - lastGemTile, v.gemIntervalMax - 1) << "the counter runs on across rows";
    }
    if (!v.gem) {
        EXPECT_TRUE(gems.empty());
    }

    // Exit: between the last row's outer tiles, at its far edge plus the authored gap.
    if (!tiles.empty()) {
        const float lastRowZ = firstRowZ + static_cast<float>(previousRow) * rowAdvance;
        // After the loop previousRow, left and right describe the last row that had tiles. The
        // exit lies past the full push range, whether or not a tile was pushed that far.
        const float exitZ = lastRowZ + zIntervalRange + v.endZOffset;
        if (v.minXNumber > 0) {
            // endZOffset is measured from the segment's origin and includes the stairs after the
            // field. It is compared only when empty rows are impossible, since trailing empty rows
            // move the exit on without leaving a piece to locate them by.
            EXPECT_NEAR(build.endZOffset,
                        exitZ + static_cast<float>(postStairs) * PlatformInstantiator::kStairLength - build.origin.z, kTolerance);
        }
        EXPECT_GE(build.endXOffset + build.origin.x, left - kTolerance);
        EXPECT_LE(build.endXOffset + build.origin.x, right + kTolerance);
        // Stairs after the field: heights -n..-1 along the exit line, in the last step.
        for (int k = 0; k < postStairs; ++k) {
            // The stairs before the field occupy the front of the list, so those after it start at
            // index preStairs.
            const Piece& s = stairs[static_cast<std::size_t>(preStairs + k)];
            EXPECT_EQ(s.step, build.steps);
            EXPECT_NEAR(s.position.x, build.endXOffset + build.origin.x, kTolerance);
            EXPECT_NEAR(s.position.y, static_cast<float>(k - postStairs) * PlatformInstantiator::kStairHeight, kTolerance);
            EXPECT_NEAR(s.position.z, exitZ + static_cast<float>(k) * PlatformInstantiator::kStairLength, kTolerance);
        }
    }
}

// Every grid template of the course, as authored, at the easiest and the hardest difficulty.
class GridTemplates : public ::testing::TestWithParam<const char*> {};

TEST_P(GridTemplates, FollowTheLayoutRulesAtEveryDifficulty) {
    CourseWorld world;
    for (float difficulty : {0.1f, 0.7f}) {
        world.game().gameDifficulty = difficulty;
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE(std::string(GetParam()) + " difficulty " + std::to_string(difficulty) + " run " + std::to_string(run));
            const GridBuild build = course_test::buildGrid(world, GetParam());
            ASSERT_FALSE(build.of("Tile").empty());
            expectGridRules(build);
            // A failure inside expectGridRules does not end this test by itself. Returning here
            // reports the first bad build, with its difficulty and run, and skips the remaining
            // draws.
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Course, GridTemplates,
                         ::testing::Values("Segments/GridMeadow", "Segments/GridStairsUp", "Segments/GridStairsDown",
                                           "Segments/GridWideGaps", "Segments/GridTilted", "Segments/GridRising"));

// The class defaults on a real template's pieces.
void useDefaults(PlatformInstantiator& p) {
    // Only the layout numbers and switches are set; the templates for the pieces stay as authored.
    // Tests that want other values assign them after this call, or it would overwrite them.
    p.startZOffset = 5.0f;
    p.endZOffset = 1.0f;
    p.maxZNumber = 10;
    p.minZNumber = 1;
    p.maxXNumber = 5;
    p.minXNumber = 1;
    p.yPos = p.yOffset = p.yRange = 0.0f;
    p.maxZInterval = p.minZInterval = 2.0f;
    p.maxXInterval = 4.0f;
    p.minXInterval = 2.0f;
    p.xRange = 0.0f;
    p.rotationRange = glm::ivec3(0);
    p.rotationScale = 1.0f;
    p.gemIntervalMin = 3;
    p.gemIntervalMax = 8;
    p.gemRange = glm::vec3(1.0f, 0.0f, 1.0f);
    p.gemOffset = glm::vec3(0.0f, 1.0f, 0.0f);
    p.useStairPre = p.useStairPost = false;
    p.stairPreY = 1.0f;
    p.stairPostY = -1.0f;
}

TEST(GridGenerator, DefaultsLayRowsTwoApartWithGapsOfTwoToFourAndNoPush) {
    CourseWorld world;
    for (int run = 0; run < 10; ++run) {
        const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {useDefaults});
        expectGridRules(build);
        for (const Piece& tile : build.of("Tile")) {
            // There are no stairs before the field, so the first row starts at the origin and each
            // row's distance divided by 2 must be a whole number. Equal z intervals make the push
            // range 0.
            const float rowOffset = (tile.position.z - build.origin.z) / 2.0f;
            EXPECT_NEAR(rowOffset, std::round(rowOffset), kTolerance) << "rows exactly 2 apart, no push";
            EXPECT_NEAR(tile.position.y, 0.0f, kTolerance);
            EXPECT_EQ(tile.rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "no tilt with the default range";
        }
    }
}

TEST(GridGenerator, OneTileRowsStayOnTheirCentreAndTheExitIsTheLastTile) {
    CourseWorld world;
    const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {[](PlatformInstantiator& p) {
        useDefaults(p);
        // A row of one tile has no width and xRange is 0, so the next centre has nowhere to move:
        // the whole field must stay at the origin's x.
        p.minXNumber = p.maxXNumber = 1;
        p.minZNumber = p.maxZNumber = 6;
    }});
    const std::vector<Piece> tiles = build.of("Tile");
    ASSERT_EQ(tiles.size(), 6u);
    for (const Piece& tile : tiles) EXPECT_NEAR(tile.position.x, build.origin.x, kTolerance) << "a straight lane";
    EXPECT_NEAR(build.endXOffset, 0.0f, kTolerance);
    EXPECT_NEAR(build.endZOffset, 5.0f * 2.0f + 1.0f, kTolerance) << "last row at 10, plus the gap of 1";
    // Six steps for the six tiles and one for the exit.
    EXPECT_EQ(build.steps, 7);
}

// The heights are given even where their switch is off, so a case also shows that an unused height
// has no effect. expectedStairs is the sum for both ends.
struct StairCase {
    const char* name;
    bool pre;
    float preY;
    bool post;
    float postY;
    int expectedStairs;
};

class GridStairs : public ::testing::TestWithParam<StairCase> {};

TEST_P(GridStairs, LayTheRoundedNumberOfPiecesAndSpendTheirStep) {
    const StairCase c = GetParam();
    CourseWorld world;
    const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {[&](PlatformInstantiator& p) {
        useDefaults(p);
        p.useStairPre = c.pre;
        p.stairPreY = c.preY;
        p.useStairPost = c.post;
        p.stairPostY = c.postY;
    }});
    EXPECT_EQ(build.of("Stair").size(), static_cast<std::size_t>(c.expectedStairs));
    expectGridRules(build);
}

// The cases cover both directions of rounding to even, a rise too small for one stair, and heights
// with the wrong sign for their end. "both" expects 2 + 3 = 5.
INSTANTIATE_TEST_SUITE_P(
    Course, GridStairs,
    ::testing::Values(StairCase{"pre_2_5_rounds_to_even", true, 2.5f, false, -1.0f, 2},
                      StairCase{"pre_3_5_rounds_to_even", true, 3.5f, false, -1.0f, 4},
                      StairCase{"pre_0_4_lays_none", true, 0.4f, false, -1.0f, 0},
                      StairCase{"pre_negative_lays_none", true, -2.0f, false, -1.0f, 0},
                      StairCase{"post_default_lays_one", false, 1.0f, true, -1.0f, 1},
                      StairCase{"post_zero_lays_none", false, 1.0f, true, 0.0f, 0},
                      StairCase{"post_positive_lays_none", false, 1.0f, true, 1.5f, 0},
                      StairCase{"both", true, 2.0f, true, -3.0f, 5}),
    [](const ::testing::TestParamInfo<StairCase>& info) { return std::string(info.param.name); });

TEST(GridGenerator, WithoutAGemTemplateNoGemAppears) {
    CourseWorld world;
    const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {[](PlatformInstantiator& p) {
        useDefaults(p);
        p.gem.reset();
        p.minZNumber = p.maxZNumber = 10;
        // An interval of 1 would put a gem on each tile, so an empty result can come only from the
        // template that was reset.
        p.gemIntervalMin = p.gemIntervalMax = 1;
    }});
    EXPECT_FALSE(build.of("Tile").empty());
    EXPECT_TRUE(build.of("Gem").empty());
}

TEST(GridGenerator, AGemIntervalOfOnePutsAGemOnEveryTile) {
    CourseWorld world;
    const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {[](PlatformInstantiator& p) {
        useDefaults(p);
        p.gemIntervalMin = p.gemIntervalMax = 1;
    }});
    EXPECT_EQ(build.of("Gem").size(), build.of("Tile").size());
    expectGridRules(build);
}

TEST(GridGenerator, EmptyRowsSpendNoStepAndOnlyAdvance) {
    CourseWorld world;
    const GridBuild build = course_test::buildGrid(world, "Segments/GridMeadow", {[](PlatformInstantiator& p) {
        useDefaults(p);
        p.minXNumber = p.maxXNumber = 0;
        p.minZNumber = p.maxZNumber = 4;
    }});
    EXPECT_TRUE(build.pieces.empty());
    EXPECT_EQ(build.steps, 1) << "only the exit step";
    // Four empty rows have their bases at 0, 2, 4 and 6. The exit follows the last one by
    // endZOffset, so it lies at 3 * 2 + 1 = 7.
    EXPECT_NEAR(build.endZOffset, 3.0f * 2.0f + 1.0f, kTolerance);
    EXPECT_NEAR(build.endXOffset, 0.0f, kTolerance);
}

TEST(GridGenerator, ASegmentMovedToTheOtherContentRootMidBuildStaysWhole) {
    CourseWorld world;
    for (int run = 0; run < 6; ++run) {
        // The six runs move the segment after steps 3 to 8, so the move falls at different points
        // of the build. No tweak is given, and the usual rules are applied unchanged: the recorded
        // positions must show no trace of the move.
        const GridBuild build = course_test::buildGrid(world, "Segments/GridStairsUp", {nullptr, 3 + run});
        expectGridRules(build);
    }
}

TEST(GridGenerator, PiecesAreSiblingsOfTheSegmentUnderItsParent) {
    CourseWorld world;
    engine::GameObject& root = world.engine().scene().createObject("Content");
    engine::GameObject& segment = world.spawn("Segments/GridMeadow", &root.transform());
    // The routine is driven by hand, without physics steps; step() returns false once the build
    // has ended.
    engine::Routine routine = segment.getComponent<PlatformInstantiator>()->generate();
    while (routine.step()) {
    }
    // Pieces must not hang under the segment itself. The content root therefore ends up with the
    // segment and at least one piece beside it, and the segment is skipped when the names are
    // checked.
    EXPECT_TRUE(segment.children().empty());
    EXPECT_GT(root.children().size(), 1u);
    for (const auto& child : root.children()) {
        if (child.get() != &segment) {
            EXPECT_TRUE(child->name() == "Tile" || child->name() == "Gem") << child->name();
        }
    }
}

}  // namespace
