#pragma once
// BallTrack: where the ball was during one run, in course coordinates, one position per physics
// step from the run's first step of play (steps while the run is paused, counting down or over
// are not taken). A recorded run carries one; the ghost of a best run rolls along it.
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

struct BallTrack {
    std::vector<glm::vec3> positions;

    // The position at play step `step` (0 is the first), or nullopt once the track has ended.
    std::optional<glm::vec3> at(std::size_t step) const {
        if (step >= positions.size()) return std::nullopt;
        return positions[step];
    }
    std::size_t steps() const { return positions.size(); }
};

}  // namespace game
