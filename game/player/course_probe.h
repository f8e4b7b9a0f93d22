#pragma once
// CourseProbe: the autopilot's eyes. Casts rays down on a grid ahead of the ball to find where
// the course has ground, then picks the best line forward through it (with jumps over short
// gaps) and turns it into a steering wish and a jump decision.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/layers.h"

namespace engine {
class Scene;
}

namespace game {

// What the autopilot wants for the next moment of play.
struct AutopilotIntent {
    glm::vec2 steer{0.0f};  // x sideways, y forward, each in [-1, 1]
    bool jump = false;
    bool waiting = false;   // no line forward was found: the ball holds still at the edge
};

class CourseProbe {
public:
    static constexpr int kColumns = 21;     // lateral probe lines, centred on the ball
    static constexpr int kRows = 11;        // forward probe lines
    static constexpr float kColumnStep = 0.6f;
    static constexpr float kRowStep = 0.6f;
    // What counts as ground: everything but the ball, the segment cursor, the interface and
    // long-lived decoration.
    static constexpr std::uint32_t kGroundMask = ~((1u << kBallLayer) | (1u << 9) | (1u << 5) | (1u << 15));

    // Ground found on the grid: height of the surface, or no ground.
    struct Cell {
        bool ground = false;
        float height = 0.0f;
        bool blocked = false;  // a wall stands here: no line passes, not even by a jump
    };
    using Grid = std::array<std::array<Cell, kColumns>, kRows + 1>;  // row 0: under the ball

    // Looks at the course around `position` in `scene` and decides, once per physics step.
    // `grounded`: the ball touches something now, so a jump would leave the ground.
    AutopilotIntent decide(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity, bool grounded);

    // The decision for a grid already probed. `impatient`: no line forward has been found for a
    // while, so the ball goes for the furthest ground ahead rather than wait at the edge.
    AutopilotIntent decide(const Grid& grid, const glm::vec3& velocity, bool grounded, bool impatient) const;

    // Probes the grid around a position.
    static Grid probe(engine::Scene& scene, const glm::vec3& position);

    // Forward speed the autopilot cruises at on open ground.
    float cruiseSpeed = 4.8f;
    // How far a jump carries at a forward speed (the ball's jump is short and flat).
    float jumpReach(float forwardSpeed) const;

private:
    // Rolls back for a run-up while there is ground behind; the last step turns forward again.
    AutopilotIntent backOff(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity, bool grounded);

    Grid grid_{};
    int stepsSinceProbe_ = 1000;
    int stepsWithoutLine_ = 0;
    int impatientSteps_ = 0;  // left of a try for the furthest ground after a long wait
    int stillSteps_ = 0;      // the ball has hardly moved while it meant to
    int backOffSteps_ = 0;    // left of rolling back for a run-up
    bool hopAfterBackOff_ = false;
};

}  // namespace game
