#pragma once
// ScreenSnowsInstantiator: makes the flakes of a screen snow as its children at creation, parked
// out of sight until their first fade ends.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "game/effects/screen_snows.h"

namespace game {

class ScreenSnowsInstantiator : public engine::Behaviour {
public:
    engine::Ref<ScreenSnows> snowPrefab;
    int number = 10;
    float yOffset = 2.0f;
    float flySpeed = 3.0f;

    static constexpr auto fields() {
        using engine::field;
        using S = ScreenSnowsInstantiator;
        return std::tuple{field("snowPrefab", &S::snowPrefab), field("number", &S::number), field("yOffset", &S::yOffset),
                          field("flySpeed", &S::flySpeed)};
    }

    void onCreate() override;
};

}  // namespace game
