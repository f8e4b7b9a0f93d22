#pragma once
// PipeFollower: the autopilot on a pipes segment. It finds the pipes under and ahead of the ball
// by their metal surface, keeps the ball in a groove between two of them or balanced on the top
// of one, moves over to a neighbour where its pipe jogs, and speeds up for the jump off their
// end. Elsewhere, and on the last bit of pipe, it has nothing to say and the course probe steers.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/player/course_probe.h"

namespace engine {
class Scene;
struct PhysicsMaterial;
}  // namespace engine

namespace game {

class PipeFollower {
public:
    // Pipe tops across one line: the x of each pipe running along z there, smallest first.
    struct Across {
        std::vector<float> axes;
        bool sideways = false;  // a piece running across the line (the middle of a jog)
        float top = -1e9f;      // the highest pipe top found
        bool any() const { return !axes.empty() || sideways; }
    };

    // An intent while the ball rolls on pipes (or is about to), nothing elsewhere. `metal` is the
    // surface the pipes are made of.
    std::optional<AutopilotIntent> decide(engine::Scene& scene, const glm::vec3& position, const glm::vec3& velocity,
                                          const engine::PhysicsMaterial* metal);

    // The pipes found across the line `ahead` units in front of the ball.
    static Across across(engine::Scene& scene, const glm::vec3& position, float ahead, const engine::PhysicsMaterial* metal);
    // The same into `result`, whose list keeps its capacity from call to call.
    static void across(engine::Scene& scene, const glm::vec3& position, float ahead, const engine::PhysicsMaterial* metal,
                       Across& result);

    PipeFollower();
    // Forgets the pipe followed, for a new run; the lists keep their capacity.
    void reset();

    float cruiseSpeed = 3.0f;  // along a straight pipe
    float bendSpeed = 1.2f;    // where no pipe runs straight on
    float shiftSpeed = 2.0f;   // while moving over to another pipe or groove
    float runUpSpeed = 4.8f;   // towards the end of the pipes

private:
    std::optional<float> followed_;  // the x of the pipe being followed
    Across near_, far_;              // the lines probed this step, kept for their capacity
};

}  // namespace game
