// The conveyor road and mine road generators on their real templates: counts, placements, the
// height correction, mine grids, gems and the exit offsets they write.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/course/conveyor_road.h"
#include "game/course/mine_roads.h"
#include "game/objects/conveyor.h"
#include "placed_pieces.h"

namespace {

using course_test::CourseWorld;
using course_test::PlacedPiece;
using course_test::PlacedBuild;
using game::ConveyorRoad;
using game::MineRoads;

// --- ConveyorRoad ---------------------------------------------------------------------------

struct LengthCase {
    // Both length bounds are set to this, so the draw has only one possible outcome.
    int count;
    // One less than the count in each case, so a count of 1 expects no belt at all.
    int belts;
};

class ConveyorRoadLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ConveyorRoadLength, PlacesOneBeltFewerThanItsCountOnePerStep) {
    CourseWorld world;
    const int n = GetParam().count;
    const PlacedBuild build = course_test::buildPlaced<ConveyorRoad>(world, "Segments/ConveyorStraight", [&](ConveyorRoad& road) {
        road.minLength = road.maxLength = n;
        road.angleRange = glm::vec3(0.0f);
        road.xRange = 0.0f;
    });
    const auto belts = build.named("Conveyor");
    ASSERT_EQ(static_cast<int>(belts.size()), GetParam().belts);
    // With a count of 6 the belts come in steps 2 to 6 and step 7 closes the segment. A count of 1
    // places nothing and still takes 2 steps.
    EXPECT_EQ(build.steps, n >= 2 ? n + 1 : 2);
    for (std::size_t i = 0; i < belts.size(); ++i) {
        EXPECT_EQ(belts[i].step, static_cast<int>(i) + 2) << "one belt per step after the first";
        // Level and straight: 4.5 apart along z.
        EXPECT_LT(glm::distance(belts[i].offset, glm::vec3(0.0f, 0.0f, 4.5f * static_cast<float>(i))), 1e-4f);
    }
    EXPECT_FLOAT_EQ(build.endXOffset, 0.0f);
    // The exit lies one belt spacing past the last belt's origin: five belts end at 4.5 * 5 =
    // 22.5, while the fifth was placed at 18.
    EXPECT_NEAR(build.endZOffset, 4.5f * static_cast<float>(GetParam().belts), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Course, ConveyorRoadLength,
                         ::testing::Values(LengthCase{1, 0}, LengthCase{2, 1}, LengthCase{6, 5}));

// Pitch of a belt (degrees about x, positive down) and how high its wheel1 sits.
float pitchOf(const PlacedPiece& belt) {
    // Only the height of the turned forward vector counts, so yaw does not change the result. A
    // nose pointing up has a positive y and the minus sign makes its pitch negative: y = 0.174
    // gives about -10 degrees.
    const glm::vec3 ahead = belt.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::asin(-ahead.y));
}

struct HeightCase {
    const char* name;
    // In the low and high cases the segment lies about 50 units outside the height window, too far
    // for the drawn tilts to bring a belt inside it. The third case puts minHeight above
    // maxHeight, so a belt near height 0 is below the one and above the other.
    float segmentY, minHeight, maxHeight;
    // In the first two cases this is the draw of -10 to 10 shifted by ten degrees, to -20..0 or
    // 0..20.
    float lowest, highest;  // bounds of the belts' pitch after the correction
};

class ConveyorRoadHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(ConveyorRoadHeight, TurnsALowBeltUpThenReMeasuresForTheHighCheck) {
    const HeightCase c = GetParam();
    CourseWorld world;
    // Summed over all rounds, because a corrected belt can still end within 10 degrees: a draw of
    // 4 turned up by ten gives -6.
    int beyondDraw = 0;
    for (int round = 0; round < 4; ++round) {
        const PlacedBuild build = course_test::buildPlaced<ConveyorRoad>(
            world, "Segments/ConveyorStraight",
            [&](ConveyorRoad& road) {
                road.minLength = road.maxLength = 10;
                // Yaw and roll are held at zero, so the pitch measured below comes from the drawn
                // tilt and the height correction alone.
                road.angleRange = {10.0f, 0.0f, 0.0f};
                road.minHeight = c.minHeight;
                road.maxHeight = c.maxHeight;
            },
            {0.0f, c.segmentY, 0.0f});
        for (const PlacedPiece& belt : build.named("Conveyor")) {
            const float pitch = pitchOf(belt);
            EXPECT_GE(pitch, c.lowest - 1e-3f) << c.name;
            EXPECT_LE(pitch, c.highest + 1e-3f) << c.name;
            beyondDraw += std::abs(pitch) > 10.0f;
        }
    }
    // A single draw lies within +-10 degrees; only the correction turns beyond.
    if (c.highest > 10.0f || c.lowest < -10.0f) {
        // In the third case the bounds equal the draw's own range, so no belt may lie beyond it
        // and this check is skipped.
        EXPECT_GT(beyondDraw, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Course, ConveyorRoadHeight,
    ::testing::Values(
        // Always too low: raised once (nose up, negative pitch), and a raised belt is not lowered.
        HeightCase{"low", -50.0f, 0.0f, 3.0f, -20.0f, 0.0f},
        // Always too high: lowered once.
        HeightCase{"high", 50.0f, 0.0f, 3.0f, 0.0f, 20.0f},
        // Too low, and after the raise too high as measured again: back where it was drawn.
        HeightCase{"both", 0.0f, 100.0f, -100.0f, -10.0f, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConveyorRoad, GemsRideOnTheirBeltsAndNoneWithoutAGemTemplate) {
    CourseWorld world;
    const PlacedBuild with = course_test::buildPlaced<ConveyorRoad>(world, "Segments/ConveyorStraight", [](ConveyorRoad& road) {
        // Fourteen gives thirteen belts. If the first two carry no gem, belts 3, 5, 7, 9, 11 and
        // 13 do, which is the least of six expected below.
        road.minLength = road.maxLength = 14;
        road.gemIntervalMin = road.gemIntervalMax = 2;
    });
    // The gems a belt carries, as its children.
    auto gemsOn = [](const PlacedPiece& belt) {
        std::vector<engine::GameObject*> out;
        if (belt.object)
            for (const auto& child : belt.object->children())
                if (child->name() == "Gem") out.push_back(child.get());
        return out;
    };
    int gems = 0;
    for (const PlacedPiece& belt : with.named("Conveyor")) {
        for (engine::GameObject* gem : gemsOn(belt)) {
            ++gems;
            // The template's offset (0, 0.8, 2.2) and scatter (0.6, 0, 1.4), in the belt's frame.
            const glm::vec3 at = gem->transform().localPosition();
            // Local coordinates leave out the belt's own tilt, so these limits hold for a belt at
            // any pitch.
            EXPECT_LE(std::abs(at.x), 0.6f + 1e-4f);
            EXPECT_NEAR(at.y, 0.8f, 1e-4f);
            EXPECT_LE(std::abs(at.z - 2.2f), 1.4f + 1e-4f);
        }
    }
    // A gem every second belt after the first countdown, which starts from 0 to 2.
    EXPECT_GE(gems, 6);
    EXPECT_TRUE(with.named("Gem").empty()) << "gems are children of belts, not of the content root";

    const PlacedBuild without = course_test::buildPlaced<ConveyorRoad>(world, "Segments/ConveyorStraight", [](ConveyorRoad& road) {
        road.minLength = road.maxLength = 10;
        road.gem = {};
    });
    for (const PlacedPiece& belt : without.named("Conveyor")) EXPECT_TRUE(gemsOn(belt).empty());
}

// --- MineRoads ------------------------------------------------------------------------------

// Where each road piece's mines sit: the grid's centre for that kind of piece.
glm::vec3 mineCentreOf(const PlacedPiece& piece) {
    // The angle has no sign, so the direction of the turn is read from the y of the axis. For an
    // unturned piece the axis means nothing, but then dir is not used either.
    const float yaw = glm::degrees(glm::angle(piece.rotation));
    const float side = glm::axis(piece.rotation).y >= 0.0f ? 1.0f : -1.0f;
    const bool turnedSideways = yaw > 45.0f;
    const float dir = side;
    if (piece.name == "RoadRight" || piece.name == "RoadLeft") {
        if (turnedSideways) return piece.offset + glm::vec3(dir * 3.0f, 0.0f, 0.0f);  // a turn back
        return piece.offset + glm::vec3(0.0f, 0.0f, 3.0f);                          // a turn out
    }
    // Half of a straight piece's 4 units, along the way it runs: an unturned piece at (0, 0, 4)
    // has its centre at (0, 0, 6).
    if (turnedSideways) return piece.offset + glm::vec3(dir * 2.0f, 0.0f, 0.0f);
    return piece.offset + glm::vec3(0.0f, 0.0f, 2.0f);
}

TEST(MineRoads, WithTheDefaultGridEveryPieceCarriesFourMinesAroundPlusMinusOne) {
    CourseWorld world;
    // Jitter 0 pins each mine to its grid point; jitter 1 lets each coordinate lie from 0 to 2
    // units away from the centre.
    for (float jitter : {0.0f, 1.0f}) {
        const PlacedBuild build = course_test::buildPlaced<MineRoads>(world, "Segments/MineRoad", [&](MineRoads& road) {
            road.mineGrid = 2;
            road.mineRange = 1;
            road.mineRandom = jitter;
        });
        std::vector<PlacedPiece> mines = build.named("Mine");
        int pieces = 0;
        for (const PlacedPiece& piece : build.pieces) {
            // A prefix test, so the start, end, straight and turn pieces all pass while mines and
            // gems are skipped.
            if (piece.name.rfind("Road", 0) != 0) continue;
            ++pieces;
            const glm::vec3 centre = mineCentreOf(piece);
            int around = 0;
            for (const PlacedPiece& mine : mines) {
                // A mine is tied to its road piece only by the step that made both, so this relies
                // on one road piece per step.
                if (mine.step != piece.step) continue;
                const glm::vec3 d = mine.offset - centre;
                EXPECT_NEAR(d.y, 0.1f, 1e-5f);
                // Grid points at (+-1, +-1), each moved by up to the jitter.
                EXPECT_LE(std::abs(std::abs(d.x) - 1.0f), jitter + 1e-4f) << piece.name;
                EXPECT_LE(std::abs(std::abs(d.z) - 1.0f), jitter + 1e-4f) << piece.name;
                ++around;
            }
            EXPECT_EQ(around, 4) << piece.name << " at step " << piece.step;
        }
        // Catches mines made in a step without a road piece, which the loop above never matches.
        EXPECT_EQ(static_cast<int>(mines.size()), 4 * pieces);
    }
}

TEST(MineRoads, TheStartPieceAlwaysCarriesAGem) {
    CourseWorld world;
    // Repeated because a gem left to chance could turn up in a single build.
    for (int i = 0; i < 12; ++i) {
        const PlacedBuild build = course_test::buildPlaced<MineRoads>(world, "Segments/MineRoad");
        int startGems = 0;
        // The start piece is made in the first step, so a gem of that step belongs to it.
        for (const PlacedPiece& gem : build.named("Gem")) startGems += gem.step == 1;
        EXPECT_EQ(startGems, 1);
    }
}

TEST(MineRoads, TwoUnitsOrFewerAreAStartAndAnEndPiece) {
    CourseWorld world;
    for (int length : {1, 2}) {
        const PlacedBuild build = course_test::buildPlaced<MineRoads>(world, "Segments/MineRoad", [&](MineRoads& road) {
            road.minLength = road.maxLength = length;
            road.endZOffset = 99.0f;  // replaced, not added to
        });
        ASSERT_EQ(build.named("RoadStart").size(), 1u);
        ASSERT_EQ(build.named("RoadEnd").size(), 1u);
        EXPECT_TRUE(build.named("Road").empty());
        EXPECT_EQ(build.steps, 2);
        // Two pieces of 4 units each. A length of 1 gives the same road as 2, and the preset 99
        // must leave no trace.
        EXPECT_FLOAT_EQ(build.endZOffset, 8.0f);
        EXPECT_FLOAT_EQ(build.endXOffset, 0.0f);
    }
}

TEST(MineRoads, SideStepsShiftSixTenOrFourteenAsideAndSixAheadAndTheExitFollowsTheRoad) {
    CourseWorld world;
    bool shortStep = false;
    for (int round = 0; round < 30; ++round) {
        const PlacedBuild build = course_test::buildPlaced<MineRoads>(world, "Segments/MineRoad", [](MineRoads& road) {
            road.minLength = road.maxLength = 8;
        });
        // Walk the pieces in order and follow the road's end.
        glm::vec3 end(0.0f);
        // These point into build.pieces, which is const and lives until the end of the round.
        std::vector<const PlacedPiece*> roads;
        for (const PlacedPiece& p : build.pieces)
            if (p.name.rfind("Road", 0) == 0) roads.push_back(&p);
        for (std::size_t i = 0; i < roads.size(); ++i) {
            const PlacedPiece& p = *roads[i];
            // Compared before end is advanced, so each piece must start exactly where the one
            // before it stopped.
            EXPECT_LT(glm::distance(p.offset, end), 1e-4f) << "pieces join: " << p.name << " " << i;
            const bool sideways = glm::degrees(glm::angle(p.rotation)) > 45.0f;
            if (p.name == "RoadRight" || p.name == "RoadLeft") {
                // A turn back bears the name opposite to the way the road moves, so its yaw gives
                // the direction; a turn out is unturned and its name gives it.
                const float dir = sideways ? (glm::axis(p.rotation).y > 0.0f ? 1.0f : -1.0f)
                                           : (p.name == "RoadRight" ? 1.0f : -1.0f);
                // Either turn goes 3 aside and 3 ahead. With none, one or two sideways pieces of 4
                // between a pair, the shift is 6, 10 or 14.
                end += glm::vec3(dir * 3.0f, 0.0f, 3.0f);
                if (!sideways && i + 1 < roads.size() && roads[i + 1]->name != "Road") {
                    // Two turns with nothing between: 6 aside, 6 ahead.
                    const PlacedPiece& back = *roads[i + 1];
                    EXPECT_EQ(back.name, dir > 0 ? "RoadLeft" : "RoadRight");
                    // From the start of the turn out to the end of the turn back: starting at (0,
                    // 0, 4) to the right, back sits at (3, 0, 7) and ends at (6, 0, 10).
                    const glm::vec3 shift = back.offset + glm::vec3(dir * 3.0f, 0.0f, 3.0f) - p.offset;
                    EXPECT_LT(glm::distance(shift, glm::vec3(dir * 6.0f, 0.0f, 6.0f)), 1e-4f);
                    shortStep = true;
                }
            } else if (sideways) {
                end += glm::vec3((glm::axis(p.rotation).y > 0.0f ? 1.0f : -1.0f) * 4.0f, 0.0f, 0.0f);
            } else {
                end += glm::vec3(0.0f, 0.0f, 4.0f);
            }
        }
        EXPECT_EQ(roads.front()->name, "RoadStart");
        EXPECT_EQ(roads.back()->name, "RoadEnd");
        EXPECT_NEAR(build.endZOffset, end.z, 1e-4f);
        EXPECT_NEAR(build.endXOffset, end.x, 1e-4f);
    }
    // The check for a pair of adjacent turns runs only when the draws produce one, so this proves
    // it ran at least once.
    EXPECT_TRUE(shortStep) << "thirty roads of eight units hold a side-step without sideways pieces";
}

}  // namespace
