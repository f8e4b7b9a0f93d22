#pragma once
// MineTrigger: the mine's trigger volume. Whatever enters arms the mine, whatever leaves sets it
// off; which colliders can reach the volume is left to the physics layers.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/objects/mine.h"

namespace game {

class MineTrigger : public engine::Behaviour {
public:
    engine::Ref<Mine> mine;

    static constexpr auto fields() { return std::tuple{engine::field("mine", &MineTrigger::mine)}; }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
