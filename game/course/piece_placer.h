#pragma once
// PiecePlacer: where a segment's build puts its pieces. The build works in the coordinates the
// segment's parent had when it started; each piece is placed by its offset from the segment's
// origin, under the parent the segment has now, so that the pieces stay together if the floating
// origin moves the segment to the other content root in the middle of its build.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/course/game_platform.h"

namespace game {

class PiecePlacer {
public:
    explicit PiecePlacer(GamePlatform& segment) : segment_(segment), origin_(segment.transform().localPosition()) {}

    // The segment's own local position when the build started.
    const glm::vec3& origin() const { return origin_; }

    // A clone of `piece` beside the segment at `position` (build coordinates), with the template's
    // rotation; nullptr when the template is missing.
    engine::GameObject* place(const engine::GameObject* piece, const glm::vec3& position) {
        if (!piece || !segment_.engine()) return nullptr;
        engine::Transform* parent = segment_.transform().parent();
        engine::GameObject& clone = segment_.engine()->instantiate(*piece, parent);
        clone.transform().setLocalPosition(toLocal(position));
        return &clone;
    }

    engine::GameObject* place(const engine::Ref<engine::GameObject>& piece, const glm::vec3& position) {
        return place(piece.get(), position);
    }

    // The same with a local rotation of its own.
    engine::GameObject* place(const engine::GameObject* piece, const glm::vec3& position, const glm::quat& rotation) {
        engine::GameObject* clone = place(piece, position);
        if (clone) clone->transform().setLocalRotation(rotation);
        return clone;
    }

    // A point of the build in the local coordinates of the segment's parent now.
    glm::vec3 toLocal(const glm::vec3& position) const {
        return segment_.transform().localPosition() + (position - origin_);
    }

private:
    GamePlatform& segment_;
    glm::vec3 origin_;
};

}  // namespace game
