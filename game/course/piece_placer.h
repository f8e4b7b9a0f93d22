#pragma once
// PiecePlacer: where a segment's build puts its pieces. Generators clone their pieces beside the
// segment, under the segment's parent, in the coordinates that parent had when the build started.
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class GamePlatform;

class PiecePlacer {
public:
    explicit PiecePlacer(GamePlatform& segment);

    // The segment's own local position when the build started.
    const glm::vec3& origin() const { return origin_; }

    // A clone of `piece` beside the segment at `position` (build coordinates), keeping the
    // template's rotation and scale; nullptr when the template is missing.
    engine::GameObject* place(const engine::Ref<engine::GameObject>& piece, const glm::vec3& position);

    // Where a placed piece is now, in build coordinates.
    glm::vec3 positionOf(const engine::GameObject& piece) const;
    // Moves a placed piece to `position` (build coordinates).
    void move(engine::GameObject& piece, const glm::vec3& position) const;

private:
    GamePlatform& segment_;
    glm::vec3 origin_;
};

}  // namespace game
