#pragma once
// CopyLocation: follows a target's position (never its rotation) on every physics step, at the
// offset it had from the target before its first frame, or exactly on it. CopyLocationOnUpdate
// does the same on every rendered frame.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class CopyLocation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    bool saveOffset = true;
    glm::vec3 offset{0.0f};  // own position minus the target's, taken before the first frame

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("target", &CopyLocation::target), field("saveOffset", &CopyLocation::saveOffset)};
    }

    void onStart() override;
    void onPhysicsStep() override;

protected:
    void follow();
};

class CopyLocationOnUpdate : public CopyLocation {
public:
    void onPhysicsStep() override {}
    void onFrame() override;
};

}  // namespace game
