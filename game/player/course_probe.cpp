#include "game/player/course_probe.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/physics/physics_queries.h"
#include "game/player/hazard_sense.h"

namespace game {

namespace {

constexpr int kCentre = CourseProbe::kColumns / 2;
constexpr float kRayStartAbove = 2.5f;  // rays start this far above the ball's centre
constexpr float kRayLength = 6.5f;      // ground more than 4 below the ball is a drop, not ground
constexpr float kHighestStep = 1.3f;    // higher surfaces are walls, not ground
constexpr float kImpassable = -1.0e6f;
constexpr float kSidewaysCost = 0.35f;  // per column moved sideways
constexpr float kJumpCost = 2.5f;
constexpr int kProbeEvery = 2;          // physics steps between probes of the grid
constexpr int kPatience = 60;           // physics steps of waiting before trying the furthest ground
constexpr int kTryFor = 150;            // physics steps such a try lasts
constexpr int kStuckSteps = 40;         // physics steps without headway before backing off
constexpr int kBackOffSteps = 25;       // physics steps of rolling back for a run-up
constexpr float kBackOffLook = 1.2f;    // backing off stops where there is no ground this far behind

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

CourseProbe::Grid CourseProbe::probe(engine::Scene& scene, const glm::vec3& position) {
    constexpr std::size_t kRays = static_cast<std::size_t>((kRows + 1) * kColumns);
    std::array<glm::vec3, kRays> origins;
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            origins[at(row * kColumns + column)] =
                position + glm::vec3((column - kCentre) * kColumnStep, kRayStartAbove, row * kRowStep);
    // The whole grid in one query: its rays share one walk of the broadphase.
    std::array<engine::RaycastHit, kRays> hits;
    engine::Physics::raycastMany(scene, origins, glm::vec3(0.0f, -1.0f, 0.0f), hits, kRayLength, CourseProbe::kGroundMask,
                                 engine::QueryTriggers::Ignore);
    Grid grid{};
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const engine::RaycastHit& hit = hits[at(row * kColumns + column)];
            if (!hit.collider) continue;
            const HazardSense::Reading reading = HazardSense::read(hit, position);
            if (reading == HazardSense::Reading::Wall) {
                grid[at(row)][at(column)] = {false, hit.point.y, true};
                continue;
            }
            if (hit.normal.y < 0.7f || hit.point.y > position.y + kHighestStep) continue;
            grid[at(row)][at(column)] = {reading == HazardSense::Reading::Ground, hit.point.y};
        }
    }
    HazardSense::markMines(scene, position, grid);
    HazardSense::widenWalls(grid);
    return grid;
}

float CourseProbe::jumpReach(float forwardSpeed) const {
    // About half a second in the air, and the ball's own size at both ends.
    return std::max(forwardSpeed, 0.0f) * 0.5f + 0.6f;
}

AutopilotIntent CourseProbe::decide(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                    bool grounded) {
    // The grid moves little in a step; probing every other step halves the cost.
    if (++stepsSinceProbe_ >= kProbeEvery) {
        grid_ = probe(scene, position);
        stepsSinceProbe_ = 0;
    }
    if (backOffSteps_ > 0) return backOff(scene, position, velocity, grounded);
    if (stepsWithoutLine_ > kPatience) {
        // Stopped at an edge with nothing in reach: take a run-up, then go for the furthest ground.
        impatientSteps_ = kTryFor;
        stepsWithoutLine_ = 0;
        backOffSteps_ = kBackOffSteps;
        return backOff(scene, position, velocity, grounded);
    }
    AutopilotIntent intent = decide(grid_, velocity, grounded, impatientSteps_ > 0);
    HazardSense::sidestepWall(grid_, intent);
    if (impatientSteps_ > 0) --impatientSteps_;
    stepsWithoutLine_ = intent.waiting ? stepsWithoutLine_ + 1 : 0;
    // Wedged between two tiles or against an edge: back off, then hop out.
    const bool meantToMove = !intent.waiting && glm::length(intent.steer) > 0.5f;
    stillSteps_ = meantToMove && glm::length(velocity) < 0.3f ? stillSteps_ + 1 : 0;
    if (stillSteps_ > kStuckSteps && grounded) {
        stillSteps_ = 0;
        backOffSteps_ = kBackOffSteps;
        hopAfterBackOff_ = true;
    }
    return intent;
}

AutopilotIntent CourseProbe::backOff(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                     bool grounded) {
    engine::RaycastHit hit;
    const glm::vec3 behind = position + glm::vec3(0.0f, kRayStartAbove, -kBackOffLook);
    const bool groundBehind = engine::Physics::raycast(scene, behind, glm::vec3(0.0f, -1.0f, 0.0f), hit, kRayLength,
                                                       kGroundMask, engine::QueryTriggers::Ignore) &&
                              hit.point.y > position.y - kHighestStep;
    backOffSteps_ = groundBehind ? backOffSteps_ - 1 : 0;
    AutopilotIntent intent;
    intent.steer = {std::clamp(-velocity.x * 0.7f, -1.0f, 1.0f), backOffSteps_ > 0 ? -1.0f : 1.0f};
    if (backOffSteps_ == 0 && hopAfterBackOff_) {
        intent.jump = grounded;
        hopAfterBackOff_ = false;
    }
    return intent;
}

AutopilotIntent CourseProbe::decide(const Grid& grid, const glm::vec3& velocity, bool grounded, bool impatient) const {
    // The ball speeds up on the way to an edge, so plan jumps at cruising speed.
    const float plannedSpeed = std::max(velocity.z, cruiseSpeed * 0.85f);
    const int longestGap = std::clamp(static_cast<int>(jumpReach(plannedSpeed) / kRowStep), 1, kRows);
    // value[row][column]: how far a line through that cell goes, less its turns and jumps.
    std::array<std::array<float, kColumns>, kRows + 1> value{};
    std::array<std::array<int, kColumns>, kRows + 1> nextRow{}, nextColumn{};
    // The best move on from (row, column): the reachable cell of most value less its turn and
    // jump, stepping at most `turn` columns aside (a jump as far as half its length).
    struct Move {
        float value;
        int row = -1;
        int column;
    };
    auto bestMove = [&](int row, int column, int turn) {
        Move best{row == kRows ? 0.0f : kImpassable, -1, column};  // the probed area ends at kRows
        for (int gap = 1; gap <= longestGap && row + gap <= kRows; ++gap) {
            const int sideways = gap == 1 ? turn : std::max(turn, gap / 2);
            for (int to = std::max(0, column - sideways); to <= std::min(kColumns - 1, column + sideways); ++to) {
                if (gap > 1 && !HazardSense::jumpClear(grid, row, column, row + gap, to)) continue;
                float candidate = value[at(row + gap)][at(to)] - kSidewaysCost * static_cast<float>(std::abs(to - column));
                if (gap > 1) candidate -= kJumpCost;
                if (candidate > best.value) best = {candidate, row + gap, to};
            }
        }
        return best;
    };
    for (int row = kRows; row >= 1; --row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!grid[at(row)][at(column)].ground) {
                value[at(row)][at(column)] = kImpassable;
                nextRow[at(row)][at(column)] = -1;
                continue;
            }
            const Move next = bestMove(row, column, 1);
            // A line that ends inside the probed area without ground beyond still counts for its length.
            value[at(row)][at(column)] = 1.0f + std::max(next.value, 0.0f);
            nextRow[at(row)][at(column)] = next.row;
            nextColumn[at(row)][at(column)] = next.column;
        }
    }
    // The first move, from the ball's own place; a ball waiting at an edge may turn harder.
    const Move first = bestMove(0, kCentre, impatient ? kCentre : 2);
    const float best = first.value;
    const int firstRow = first.row, firstColumn = first.column;

    AutopilotIntent intent;
    const bool lineAhead = firstRow > 0 && best > 1.5f;
    if (!lineAhead && !impatient) {
        // Nothing ahead to land on yet: stop where the ground is and wait for the course to appear.
        intent.steer = {std::clamp(-velocity.x * 0.7f, -1.0f, 1.0f), std::clamp(-velocity.z * 0.7f, -1.0f, 1.0f)};
        intent.waiting = true;
        return intent;
    }
    if (firstRow < 0) {
        // Waited long enough and still nothing: roll on and leap at the edge.
        intent.steer = {std::clamp(-velocity.x * 0.7f, -1.0f, 1.0f), std::clamp((cruiseSpeed - velocity.z) * 0.7f, -1.0f, 1.0f)};
        intent.jump = grounded && !grid[1][at(kCentre)].ground;
        return intent;
    }

    // Aim at the line about a metre and a half ahead (or the landing of a jump), at the middle of
    // the ground there so the ball keeps off the edges.
    int row = firstRow, column = firstColumn;
    while (row * kRowStep < 1.5f) {
        const int r = nextRow[at(row)][at(column)];
        if (r < 0 || r - row > 1) break;
        column = nextColumn[at(row)][at(column)];
        row = r;
    }
    int left = column, right = column;
    while (left > 0 && grid[at(row)][at(left - 1)].ground) --left;
    while (right < kColumns - 1 && grid[at(row)][at(right + 1)].ground) ++right;
    // Keep to the chosen side of a wide field: no more than a tile's half width from the line.
    const float middle = std::clamp(0.5f * static_cast<float>(left + right), static_cast<float>(column) - 1.5f,
                                    static_cast<float>(column) + 1.5f);
    const float sideways = (middle - static_cast<float>(kCentre)) * kColumnStep;
    const float aimDistance = std::max(static_cast<float>(row) * kRowStep, 0.6f);
    const bool jumpFirst = firstRow > 1;

    const float desiredSideways = std::clamp(sideways / aimDistance * std::max(velocity.z, 2.0f), -4.0f, 4.0f);
    float desiredForward = cruiseSpeed * std::clamp(1.0f - std::abs(sideways) / (aimDistance * 2.0f), 0.3f, 1.0f);
    // A jump needs its run-up.
    if (jumpFirst) desiredForward = cruiseSpeed;
    intent.steer = {std::clamp((desiredSideways - velocity.x) * 0.7f, -1.0f, 1.0f),
                    std::clamp((desiredForward - velocity.z) * 0.7f, -1.0f, 1.0f)};
    // Take off at the edge: the next probe line ahead has no ground on the way.
    intent.jump = jumpFirst && grounded;
    return intent;
}

}  // namespace game
