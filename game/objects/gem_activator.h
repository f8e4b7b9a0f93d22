#pragma once
// GemActivator: on an authored segment, switches on a random number of its inactive gems, at most
// one per physics step.
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace game {

class GemActivator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> gems;  // candidates, inactive as authored
    std::int32_t gemMin = 0;
    std::int32_t gemMax = 5;
    std::int32_t maxTries = 50;
    engine::Wait wffu = engine::nextPhysicsStep();  // the one wait the routine reuses

    static constexpr auto fields() {
        return std::tuple{engine::field("gems", &GemActivator::gems), engine::field("GemMin", &GemActivator::gemMin).range(0, 10000).notAbove("GemMax"),
                          engine::field("GemMax", &GemActivator::gemMax).range(0, 10000),
                          engine::field("maxTries", &GemActivator::maxTries).range(0, 100000)};
    }

    void onCreate() override;
    // Switches gems on until the drawn amount is reached or the picks run out.
    engine::Routine enableGems();
};

}  // namespace game
