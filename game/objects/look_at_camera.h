#pragma once
// LookAtCamera: turns its object every frame so that its forward axis points at the scene's main
// camera, keeping world up.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class LookAtCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // the main camera, found before the first frame

    static constexpr auto fields() { return std::tuple{engine::field("target", &LookAtCamera::target)}; }

    void onStart() override;
    void onFrame() override;
};

}  // namespace game
