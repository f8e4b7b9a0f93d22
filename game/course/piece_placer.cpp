#include "game/course/piece_placer.h"

#include "engine/core/engine.h"
#include "game/course/game_platform.h"

namespace game {

// Each piece is placed by its offset from the segment's origin, under the parent the segment has
// now, so that the build stays whole if the floating origin moves the segment to the other
// content root in the middle of it.
PiecePlacer::PiecePlacer(GamePlatform& segment) : segment_(segment), origin_(segment.transform().localPosition()) {}

engine::GameObject* PiecePlacer::place(const engine::Ref<engine::GameObject>& piece, const glm::vec3& position) {
    if (!piece || !segment_.engine()) return nullptr;
    engine::Transform* parent = segment_.transform().parent();
    engine::GameObject& clone = segment_.engine()->instantiate(*piece, parent);
    move(clone, position);
    return &clone;
}

glm::vec3 PiecePlacer::positionOf(const engine::GameObject& piece) const {
    return piece.transform().localPosition() - segment_.transform().localPosition() + origin_;
}

void PiecePlacer::move(engine::GameObject& piece, const glm::vec3& position) const {
    piece.transform().setLocalPosition(segment_.transform().localPosition() + (position - origin_));
}

}  // namespace game
