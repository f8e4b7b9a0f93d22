#pragma once
// Column: a random stack of boxes standing on the column's place, with a gem on top of every few
// columns. The gem spacing is shared by all columns for the whole program run (in the run state).
#include <cstdint>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class Column : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> box;  // one box of the stack (template)
    engine::Ref<engine::GameObject> gem;  // gem template
    std::int32_t maxBoxes = 3;             // exclusive upper bound of the box count
    std::int32_t gemIntervalMin = 4;      // fewest columns from one gem to the next
    std::int32_t gemIntervalMax = 8;      // most columns from one gem to the next (inclusive)

    static constexpr auto fields() {
        using engine::field;
        using C = Column;
        return std::tuple{field("box", &C::box), field("gem", &C::gem), field("maxBoxs", &C::maxBoxes),
                          field("GemIntervalMin", &C::gemIntervalMin), field("GemIntervalMax", &C::gemIntervalMax)};
    }

    void onStart() override;
};

}  // namespace game
