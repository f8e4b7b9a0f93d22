// The pipes segment's geometry, checked on the real segment templates built step by step: the
// bundle's layout, every straight piece and jog, the bundle's width, the end caps, the exit, the
// gems and the step count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "segment_build.h"
#include "game/course/pipes_platform.h"

namespace {

using course_test::CourseWorld;
using course_test::Piece;
using game::PipesPlatform;
using PipesBuild = course_test::SegmentBuild<PipesPlatform>;
using PipesOptions = course_test::SegmentBuildOptions<PipesPlatform>;

// Pieces lie on whole and half units, so a thousandth absorbs float rounding and still tells
// neighbouring places apart.
constexpr float kTolerance = 1e-3f;

glm::vec3 forwardOf(const Piece& p) { return p.rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

// Where a piece was cloned: a reversed piece was moved one unit along its own forward after.
glm::vec3 clonedAt(const Piece& p) { return p.scale.z < 0.0f && p.kind == "Pipe" ? p.position - forwardOf(p) : p.position; }

// Each axis is checked on its own and a miss does not stop the caller, so one failure can report
// all the axes that are off.
void expectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
    EXPECT_NEAR(a.z, b.z, kTolerance) << what;
}

// What one set of builds saw, for the cases that must have come up.
struct Seen {
    int jogsOfTwo = 0;    // two turns, no cross piece
    int widerJogs = 0;    // with cross pieces
    int outwardJogs = 0;  // an outermost pipe moving out
    // Gaps between neighbouring start caps that are 2 wide, out of all the gaps counted in
    // startGaps.
    int startGapsOfTwo = 0;
    int startGaps = 0;
};

// Checks everything the routine promises, whatever the draws were, and follows every pipe.
void expectPipeRules(const PipesBuild& build, Seen& seen) {
    const PipesPlatform& v = *build.authored;
    // With the gems left out, the first and last part of a jog's step are its two turns.
    std::vector<Piece> parts;  // every piece but the gems, in the order made
    for (const Piece& p : build.pieces)
        if (p.kind != "Gem") parts.push_back(p);

    // Layout: one cap per pipe in the first step, 1 or 2 apart, centred on the segment.
    std::vector<float> x, lastX;
    for (const Piece& p : parts)
        if (p.step == 1) {
            // A failed ASSERT leaves only this function, which is why the tests look at
            // HasFailure() after each call.
            ASSERT_EQ(p.kind, "PipeEnd");
            // The cap's own x is passed as the expected one, so only y and z are tested here; the
            // spacing is checked below.
            expectNear(p.position, {p.position.x, 0.0f, build.origin.z + 1.0f}, "start cap");
            x.push_back(p.position.x);
        }
    // The drawn number of pipes is read back from the start caps. The bounds below are raised to 1
    // because a segment has at least one pipe, which also keeps the division by pipeNum valid.
    const int pipeNum = static_cast<int>(x.size());
    ASSERT_GE(pipeNum, std::max(v.minPipeNum, 1));
    ASSERT_LE(pipeNum, std::max(v.maxPipeNum, 1));
    ASSERT_EQ((build.steps - 2) % pipeNum, 0) << "layout, one step per cell, closing";
    // Three pipes and five rows take 1 + 15 + 1 = 17 steps, and (17 - 2) / 3 gives the five rows
    // back.
    const int rows = (build.steps - 2) / pipeNum;
    EXPECT_GE(rows, v.minLength);
    EXPECT_LE(rows, v.maxLength);
    for (int k = 1; k < pipeNum; ++k) {
        const float gap = x[static_cast<std::size_t>(k)] - x[static_cast<std::size_t>(k - 1)];
        EXPECT_TRUE(std::abs(gap - 1.0f) < kTolerance || std::abs(gap - 2.0f) < kTolerance) << gap;
        ++seen.startGaps;
        seen.startGapsOfTwo += gap > 1.5f;
    }
    EXPECT_NEAR((x.front() + x.back()) * 0.5f, build.origin.x, kTolerance) << "centred on the segment";
    // From here on x holds each pipe's current place and lastX its place before its latest jog. A
    // straight cell changes neither.
    lastX = x;
    // Two units per pipe. Three pipes give 6, and their widest start, two gaps of 2, spans 4,
    // which is width - 2.
    const float width = 2.0f * static_cast<float>(pipeNum);

    // Cells: pipe j of row i in step 2 + i * pipeNum + j.
    for (int step = 2; step < build.steps; ++step) {
        // With three pipes, step 9 is (9 - 2) % 3 = 1, the second pipe, and (9 - 2) / 3 = 2, the
        // third row, at z = origin + 3.
        const auto j = static_cast<std::size_t>((step - 2) % pipeNum);
        const float z = build.origin.z + 1.0f + static_cast<float>((step - 2) / pipeNum);
        std::vector<Piece> cell;
        for (const Piece& p : parts)
            if (p.step == step) cell.push_back(p);
        ASSERT_FALSE(cell.empty()) << "step " << step;
        const std::string where = "step " + std::to_string(step);
        if (cell.size() == 1) {
            ASSERT_EQ(cell[0].kind, "Pipe") << where;
            expectNear(clonedAt(cell[0]), {x[j], 0.0f, z}, where + " straight");
            expectNear(forwardOf(cell[0]), {0.0f, 0.0f, 1.0f}, where + " straight runs along +z");
            continue;
        }
        // A jog: turn out (mirrored for the left), cross pieces, turn back.
        ASSERT_GE(cell.size(), 2u) << where;
        const Piece& out = cell.front();
        const Piece& back = cell.back();
        ASSERT_EQ(out.kind, "PipeTurn") << where;
        ASSERT_EQ(back.kind, "PipeTurn") << where;
        // The first turn is mirrored in x for a jog to the left, so its scale gives the direction:
        // -1 is left, 1 is right.
        const float dir = out.scale.x;
        ASSERT_NEAR(std::abs(dir), 1.0f, kTolerance) << where;
        const int crosses = static_cast<int>(cell.size()) - 2;
        // The jog's width counts both turns, and the pipe moves w - 1 units. From x = 2 to the
        // right with w = 4, the crosses start at 2.5 and 3.5, the last turn sits at 4.5 and the
        // pipe goes on at 5.
        const int w = crosses + 2;
        expectNear(out.position, {x[j], 0.0f, z}, where + " first turn");
        for (int k = 0; k < crosses; ++k) {
            const Piece& cross = cell[static_cast<std::size_t>(k + 1)];
            ASSERT_EQ(cross.kind, "Pipe") << where;
            expectNear(clonedAt(cross), {x[j] + dir * (0.5f + static_cast<float>(k)), 0.0f, z + 0.5f}, where + " cross");
            expectNear(forwardOf(cross), {dir, 0.0f, 0.0f}, where + " cross runs sideways");
        }
        expectNear(back.position, {x[j] + dir * (0.5f + static_cast<float>(crosses)), 0.0f, z + 0.5f}, where + " last turn");
        expectNear(forwardOf(back), {-1.0f, 0.0f, 0.0f}, where + " last turn is turned -90 degrees");
        // The last turn has the same rotation for both directions; the mirrored z scale is what
        // tells a left jog from a right one.
        EXPECT_NEAR(back.scale.z, -dir, kTolerance) << where;

        const bool outermost = (dir < 0.0f && j == 0) || (dir > 0.0f && j + 1 == x.size());
        if (outermost) {
            EXPECT_EQ(w, 2) << where << ": an edge pipe moves out one unit at most";
            // Measured before the move. With three pipes the span may be at most 3, so the one
            // unit outward leaves at most 4, the limit checked after the move.
            EXPECT_LE(x.back() - x.front(), width - 3.0f + kTolerance) << where << ": only with room to spare";
            ++seen.outwardJogs;
        } else {
            // The outermost case is handled above, so the neighbour on that side exists and j - 1
            // cannot wrap below zero.
            const std::size_t n = dir < 0.0f ? j - 1 : j + 1;
            // The nearer of the neighbour's current place and its place before its latest jog sets
            // the limit. For a pipe at 0 whose neighbour went from 2 to 3, the room is 2, so the
            // pipe moves one unit to 1.
            const float room = std::min(std::abs(x[j] - x[n]), std::abs(x[j] - lastX[n]));
            EXPECT_EQ(w, static_cast<int>(room)) << where << ": closes in to one unit";
        }
        (w == 2 ? seen.jogsOfTwo : seen.widerJogs) += 1;
        // Must come before x[j] changes, or the place the pipe is leaving would be lost to its
        // neighbours' room checks.
        lastX[j] = x[j];
        x[j] += dir * static_cast<float>(w - 1);
        for (std::size_t k = 1; k < x.size(); ++k) EXPECT_GE(x[k] - x[k - 1], 1.0f - kTolerance) << where << ": no pipe passes another";
        EXPECT_LE(x.back() - x.front(), width - 2.0f + kTolerance) << where;
    }

    // Closing: a cap turned round at the end of every pipe, and the exit on one of them.
    std::vector<Piece> caps;
    for (const Piece& p : parts)
        if (p.step == build.steps) caps.push_back(p);
    ASSERT_EQ(caps.size(), x.size());
    bool exitOnAPipe = false;
    for (std::size_t k = 0; k < caps.size(); ++k) {
        EXPECT_EQ(caps[k].kind, "PipeEnd");
        expectNear(caps[k].position, {x[k], 0.0f, build.origin.z + 1.0f + static_cast<float>(rows)}, "end cap");
        expectNear(forwardOf(caps[k]), {0.0f, 0.0f, -1.0f}, "end cap turned round");
        // endXOffset is relative to the segment, while x holds world positions, so the origin is
        // added first.
        exitOnAPipe = exitOnAPipe || std::abs(build.origin.x + build.endXOffset - x[k]) < kTolerance;
    }
    EXPECT_TRUE(exitOnAPipe) << "exit x " << build.endXOffset;
    // The rows plus 2 are added to the authored offset, so five rows add 7.
    EXPECT_NEAR(build.endZOffset, v.endZOffset + static_cast<float>(rows + 2), kTolerance);

    // Gems: one unit above the piece just made (where it was cloned), every k-th piece.
    int sinceGem = 0;
    bool firstGem = true;
    for (std::size_t i = 0; i < build.pieces.size(); ++i) {
        const Piece& p = build.pieces[i];
        if (p.kind != "Gem") {
            ++sinceGem;
            continue;
        }
        // A gem needs a piece before it, and the lookup of i - 1 below depends on that.
        ASSERT_GT(i, 0u);
        const Piece& under = build.pieces[i - 1];
        expectNear(p.position, clonedAt(under) + glm::vec3(0.0f, 1.0f, 0.0f), "gem above its piece");
        // The first gem may come sooner than the minimum interval, so only the upper bound applies
        // to it; later gems must keep both.
        EXPECT_LE(sinceGem, firstGem ? std::max(v.gemIntervalMax, 1) : v.gemIntervalMax);
        if (!firstGem) {
            EXPECT_GE(sinceGem, v.gemIntervalMin);
        }
        firstGem = false;
        sinceGem = 0;
    }
}

struct PipesCase {
    const char* templateName;
    float difficulty;
    // Zero gives the case its plain name; another value adds the MovedMidBuild suffix to it.
    int migrateAfterStep;
};

class PipesTemplates : public ::testing::TestWithParam<PipesCase> {};

TEST_P(PipesTemplates, FollowTheLayoutRulesAtEveryDifficulty) {
    CourseWorld world;
    world.game().gameDifficulty = GetParam().difficulty;
    Seen seen;
    PipesOptions options;
    options.migrateAfterStep = GetParam().migrateAfterStep;
    for (int run = 0; run < 40; ++run) {
        expectPipeRules(course_test::buildSegment(world, GetParam().templateName, options), seen);
        world.engine().scene().flushRemovals();
        // Stops at the first bad build, so one fault is not reported again for each of the
        // remaining runs.
        if (HasFailure()) return;
    }
    EXPECT_GT(seen.jogsOfTwo, 0) << "jogs of width 2 came up";
    EXPECT_GT(seen.jogsOfTwo + seen.widerJogs, 10);
}

INSTANTIATE_TEST_SUITE_P(Course, PipesTemplates,
                         ::testing::Values(PipesCase{"Segments/PipesNarrow", 0.1f, 0}, PipesCase{"Segments/PipesWide", 0.4f, 0},
                                           PipesCase{"Segments/PipesLong", 0.7f, 0},
                                           PipesCase{"Segments/PipesWide", 0.7f, 9}),
                         [](const auto& info) {
                             const std::string name = std::string(info.param.templateName).substr(std::string("Segments/").size());
                             // Test names take no dots or slashes, so the folder is cut off and
                             // the difficulty becomes tenths. Adding 0.5 rounds it, so 0.7 gives 7
                             // even if the product falls just short.
                             return name + "At" + std::to_string(static_cast<int>(info.param.difficulty * 10.0f + 0.5f)) +
                                    (info.param.migrateAfterStep ? "MovedMidBuild" : "");
                         });

TEST(PipesGenerator, TheDefaultBundleWeavesWithinItsWidthAndMovesOutAtTheEdges) {
    CourseWorld world;
    world.game().gameDifficulty = 0.7f;
    PipesOptions options;
    options.tweak = [](PipesPlatform& p) {
        // A freshly made component holds the class's own defaults, which replace the values
        // authored in the template.
        const PipesPlatform defaults;
        p.minPipeNum = defaults.minPipeNum;
        p.maxPipeNum = defaults.maxPipeNum;
        p.minLength = defaults.minLength;
        p.maxLength = defaults.maxLength;
        p.gemIntervalMin = defaults.gemIntervalMin;
        p.gemIntervalMax = defaults.gemIntervalMax;
    };
    Seen seen;
    for (int run = 0; run < 60; ++run) {
        expectPipeRules(course_test::buildSegment(world, "Segments/PipesWide", options), seen);
        world.engine().scene().flushRemovals();
        if (HasFailure()) return;
    }
    EXPECT_GT(seen.outwardJogs, 0);
    EXPECT_GT(seen.widerJogs, 0) << "jogs with cross pieces came up";
    // Counted over the gaps of all sixty builds, as a single bundle could fall either way.
    EXPECT_GT(seen.startGapsOfTwo, seen.startGaps / 2) << "at high difficulty most neighbours start 2 apart";
}

TEST(PipesGenerator, ASinglePipeRunsStraight) {
    CourseWorld world;
    world.game().gameDifficulty = 0.7f;
    PipesOptions options;
    // One pipe is outermost on both sides, and its width of 2 would allow a jog only at a span of
    // 2 - 3 = -1 or less. Its span is 0, so it can never turn.
    options.tweak = [](PipesPlatform& p) { p.minPipeNum = p.maxPipeNum = 1; };
    Seen seen;
    for (int run = 0; run < 30; ++run) {
        const PipesBuild build = course_test::buildSegment(world, "Segments/PipesLong", options);
        expectPipeRules(build, seen);
        EXPECT_TRUE(build.of("PipeTurn").empty());
        EXPECT_NEAR(build.endXOffset, 0.0f, kTolerance);
        world.engine().scene().flushRemovals();
        if (HasFailure()) return;
    }
}

TEST(PipesGenerator, AtTheLowestDifficultyNeighboursStartOneApart) {
    CourseWorld world;
    world.game().gameDifficulty = 0.1f;
    Seen seen;
    for (int run = 0; run < 40; ++run) {
        expectPipeRules(course_test::buildSegment(world, "Segments/PipesWide", PipesOptions{}), seen);
        world.engine().scene().flushRemovals();
        if (HasFailure()) return;
    }
    // The total over forty builds, with room for a rare wider gap.
    EXPECT_LE(seen.startGapsOfTwo, 2) << "of " << seen.startGaps;
}

TEST(PipesGenerator, AnEmptyBundleStillLaysOnePipe) {
    CourseWorld world;
    PipesOptions options;
    options.tweak = [](PipesPlatform& p) { p.minPipeNum = p.maxPipeNum = 0; };
    Seen seen;
    const PipesBuild build = course_test::buildSegment(world, "Segments/PipesNarrow", options);
    expectPipeRules(build, seen);
    // One start cap and one end cap, which shows that a count of zero was raised to one pipe.
    EXPECT_EQ(build.of("PipeEnd").size(), 2u);
}

}  // namespace

namespace {

TEST(PipesGenerator, WithoutItsPieceTemplatesItStillRunsItsStepsAndSetsTheExit) {
    CourseWorld world;
    PipesOptions options;
    // The rule checker reads the number of pipes from the caps, so it cannot be used here; fixed
    // counts make the steps and the exit known beforehand.
    options.tweak = [](PipesPlatform& p) {
        p.pipe.reset();
        p.pipeTurn.reset();
        p.pipeEnd.reset();
        p.gem.reset();
        p.minPipeNum = p.maxPipeNum = 3;
        p.minLength = p.maxLength = 5;
    };
    const PipesBuild build = course_test::buildSegment(world, "Segments/PipesNarrow", options);
    EXPECT_TRUE(build.pieces.empty());
    EXPECT_EQ(build.steps, 3 * 5 + 2);
    // Five rows plus 2, the same exit as with the pieces present.
    EXPECT_NEAR(build.endZOffset, build.authored->endZOffset + 7.0f, kTolerance);
}

}  // namespace
