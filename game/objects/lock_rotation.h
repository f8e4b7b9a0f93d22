#pragma once
// LockRotation: keeps its object at the world rotation it had before its first frame, whatever
// its parent does (a shadow or a label on a tumbling piece).
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"

namespace game {

class LockRotation : public engine::Behaviour {
public:
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // captured before the first frame

    void onStart() override;
    void onFrame() override;
};

}  // namespace game
