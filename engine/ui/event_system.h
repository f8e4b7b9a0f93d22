#pragma once
// EventSystem: the scene's settings for pointer events. The scene's UiSystem delivers events with
// or without one; this component only lets content tune them.
#include <tuple>

#include "engine/core/fields.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;
    // How far (reference units) a pressed finger moves before it drags instead of pressing.
    float dragThreshold = kDefaultDragThreshold;

    static constexpr auto fields() { return std::tuple{field("dragThreshold", &EventSystem::dragThreshold)}; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
