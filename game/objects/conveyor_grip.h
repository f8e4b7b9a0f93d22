#pragma once
// ConveyorGrip: the rolling resistance of a belt surface. A ball on a moving surface that only
// has friction rolls backwards on it and is carried at a fraction of the belt's speed (2/7
// without drag); the rubber of a belt resists that rolling, so bodies resting on it lose their
// spin relative to the belt and friction brings them up to nearly the belt's own speed.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class ConveyorGrip : public engine::Behaviour {
public:
    float grip = 8.0f;  // per second: how fast a touching body's rolling on the belt dies away

    static constexpr auto fields() { return std::tuple{engine::field("grip", &ConveyorGrip::grip)}; }

    void onContactStay(const engine::Contact& contact) override;
};

}  // namespace game
