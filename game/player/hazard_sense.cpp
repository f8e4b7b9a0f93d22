/*
 * Adjusts the autopilot's view of the course for walls, mines and turning boxes. read() sorts
 * single ray hits, markMines() and widenWalls() then take ground away from grid cells, and
 * sidestepWall() overrides a finished intent. widenWalls(), sidestepWall() and jumpClear() go by
 * the blocked flags, so these must be set in the grid first. Clearing ground without setting
 * blocked means a cell is no place to roll or land but may be jumped over.
 */
#include "game/player/hazard_sense.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/mine.h"
#include "game/objects/mine_trigger.h"
#include "game/objects/sand_clock_box.h"

namespace game {

namespace {

constexpr float kBallRadius = 0.5f;
// A machine part rising more than this above the ball's bottom stops it.
constexpr float kWallRise = 0.25f;
// An hourglass box that turns over within this many seconds is left alone.
constexpr float kTurnWarning = 0.8f;
// How near to a mine the ball's centre may pass: its trigger and the ball, on the floor.
constexpr float kMineReach = 0.9f;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool turnsOverSoon(const SandClockBox& box) {
    if (box.swap) return true;
    // Seconds left until time reaches 1: time 0.7 at timeSpeed 0.5 leaves 0.6 s, which counts as
    // soon. A speed of zero or less never gets there, and the check also keeps it out of the
    // division.
    return box.timeSpeed > 0.0f && (1.0f - box.time) / box.timeSpeed < kTurnWarning;
}

}  // namespace

HazardSense::Reading HazardSense::read(const engine::RaycastHit& hit, const glm::vec3& ball) {
    if (!hit.collider) return Reading::Ground;
    // For a ball at y 1.0 the limit is 0.75, a quarter unit above its bottom; a lower hit on a
    // machine part goes on to the box check.
    if (hit.collider->gameObject().layer() == kHazardLayer && hit.point.y > ball.y - kBallRadius + kWallRise)
        return Reading::Wall;
    if (const engine::Rigidbody* body = hit.rigidbody)
        if (const auto* box = body->gameObject().getComponent<SandClockBox>(); box && turnsOverSoon(*box))
            return Reading::Unsafe;
    return Reading::Ground;
}

void HazardSense::markMines(engine::Scene& scene, const glm::vec3& ball, CourseProbe::Grid& grid) {
    constexpr int kCentre = CourseProbe::kColumns / 2;
    const float ahead = CourseProbe::kRows * CourseProbe::kRowStep;
    const float across = kCentre * CourseProbe::kColumnStep;
    const glm::vec3 middle = ball + glm::vec3(0.0f, -kBallRadius, ahead * 0.5f);
    // The sphere sits half way along the grid and reaches its corners, plus the distance at which
    // a mine outside still touches an edge cell: with a grid 6.6 long and 6 to each side, about
    // 7.75.
    const float radius = std::sqrt(across * across + ahead * ahead * 0.25f) + kMineReach;
    // Asked every other step: the list keeps its capacity.
    thread_local std::vector<engine::Collider*> volumes = [] {
        std::vector<engine::Collider*> room;
        room.reserve(64);
        return room;
    }();
    // Mine volumes are triggers, so the query has to ask for them explicitly.
    engine::Physics::overlapSphere(scene, middle, radius, volumes, 1u << kMineLayer, engine::QueryTriggers::Collide);
    for (engine::Collider* volume : volumes) {
        const auto* trigger = volume->gameObject().getComponent<MineTrigger>();
        // A mine that is gone or on its way out no longer closes its cells.
        if (!trigger || !trigger->mine || trigger->mine->gameObject().isBeingDestroyed()) continue;
        const glm::vec3 mine = volume->transform().position();
        // Starts at row 1, leaving the cell under the ball as it was probed.
        for (int row = 1; row <= CourseProbe::kRows; ++row) {
            for (int column = 0; column < CourseProbe::kColumns; ++column) {
                const glm::vec2 cell(ball.x + static_cast<float>(column - kCentre) * CourseProbe::kColumnStep,
                                     ball.z + static_cast<float>(row) * CourseProbe::kRowStep);
                // Measured flat in x and z, so height plays no part.
                if (glm::distance(cell, glm::vec2(mine.x, mine.z)) < kMineReach) grid[at(row)][at(column)].ground = false;
            }
        }
    }
}

void HazardSense::widenWalls(CourseProbe::Grid& grid) {
    const CourseProbe::Grid walls = grid;
    for (int row = 1; row <= CourseProbe::kRows; ++row)
        for (int column = 0; column < CourseProbe::kColumns; ++column) {
            if (!walls[at(row)][at(column)].blocked) continue;
            // The cells beside it and the one before it: the ball's radius is most of a cell.
            for (int dr = -1; dr <= 0; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = row + dr, c = column + dc;
                    // A wall at row 3, column 10 clears columns 9 to 11 in rows 2 and 3. Only
                    // ground changes, never blocked, so the widening does not spread from cell to
                    // cell.
                    if (r >= 1 && c >= 0 && c < CourseProbe::kColumns) grid[at(r)][at(c)].ground = false;
                }
        }
}

void HazardSense::sidestepWall(const CourseProbe::Grid& grid, AutopilotIntent& intent) {
    constexpr int kCentre = CourseProbe::kColumns / 2;
    if (!grid[1][at(kCentre)].blocked) return;
    int best = 0;
    // Searches outwards and stops at the nearest free column, trying the left first at equal
    // distance. The bound keeps the column and its inner neighbour inside the grid.
    for (int reach = 1; reach < kCentre && best == 0; ++reach)
        for (int side : {-1, 1}) {
            const int column = kCentre + side * reach;
            // The neighbour towards the ball must not be a wall either. At reach 1 that neighbour
            // is the blocked centre cell itself, so the first column that can pass is two away.
            if (best == 0 && grid[1][at(column)].ground && !grid[1][at(column - side)].blocked) best = side * reach;
        }
    // With no free side the planner's intent stands unchanged.
    if (best == 0) return;
    intent.steer = {best > 0 ? 1.0f : -1.0f, -0.3f};
    intent.jump = false;
    intent.waiting = false;
}

bool HazardSense::jumpClear(const CourseProbe::Grid& grid, int row, int column, int toRow, int toColumn) {
    // Checks only the rows strictly between the two cells, so a jump to the next row is always
    // clear here.
    for (int r = row + 1; r < toRow; ++r) {
        // Column on the straight line between the cells, with the fraction dropped: from row 0,
        // column 10 to row 4, column 13, rows 1 to 3 look at columns 10, 11 and 12.
        const int c = column + (toColumn - column) * (r - row) / std::max(toRow - row, 1);
        if (grid[at(r)][at(c)].blocked) return false;
    }
    return true;
}

}  // namespace game
