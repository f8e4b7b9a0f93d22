#pragma once
// HazardSense: what the autopilot knows of the moving course. Machine parts (layer CourseHazard)
// standing up from the floor are walls, not ground; an hourglass box about to turn over is no
// place to be; the cells around a live mine are left alone (a jump may still clear them).
#include "game/player/course_probe.h"

namespace engine {
class Scene;
struct RaycastHit;
}  // namespace engine

namespace game {

class HazardSense {
public:
    // Layers: machine parts that push, and mine trigger volumes.
    static constexpr int kHazardLayer = 12;
    static constexpr int kMineLayer = 13;

    // How a probe ray's hit reads for a ball at `ball`: plain ground, a wall, or unsafe ground.
    enum class Reading { Ground, Wall, Unsafe };
    static Reading read(const engine::RaycastHit& hit, const glm::vec3& ball);

    // Marks the cells of `grid` (probed around `ball`) that a live mine's trigger would reach.
    static void markMines(engine::Scene& scene, const glm::vec3& ball, CourseProbe::Grid& grid);

    // Keeps the ball's centre a ball's width from walls: the ground beside a wall is no line.
    static void widenWalls(CourseProbe::Grid& grid);

    // A wall right in front of the ball: roll aside, a little back, towards the nearer free
    // side, instead of pressing on along a line the planner thinks runs past its corner.
    static void sidestepWall(const CourseProbe::Grid& grid, AutopilotIntent& intent);

    // True when a jump from cell (row, column) to (toRow, toColumn) passes over no wall.
    static bool jumpClear(const CourseProbe::Grid& grid, int row, int column, int toRow, int toColumn);
};

}  // namespace game
