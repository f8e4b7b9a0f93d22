#pragma once
// WoodenRails: the wooden rails segment, a row of boards laid along +z with a sideways drift
// that grows with the difficulty, each board held by its joint to one anchor body beyond the
// last. One board per physics step; the exit lines up with the last board.
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "game/course/game_platform.h"

namespace game {

class WoodenRails : public GamePlatform {
public:
    std::vector<engine::Ref<engine::GameObject>> boards;  // board variants, each with a ConfigurableJoint
    int maxWoods = 20;                                    // most boards, exclusive
    int minWoods = 5;                                     // fewest boards
    float woodsInterval = 1.1f;                           // from board to board along z
    engine::Ref<engine::GameObject> gem;                  // gem template
    int gemIntervalMin = 5;                               // fewest boards between gems
    int gemIntervalMax = 10;                              // most boards between gems (inclusive)
    glm::vec3 gemRange{3.0f, 0.0f, 0.0f};                 // half-widths of a gem's scatter
    glm::vec3 gemOffset{0.0f, 1.0f, 0.0f};                // gem position relative to its board
    engine::Ref<engine::Rigidbody> joint;                 // anchor body of every board's joint (own child)

    static constexpr auto fields() {
        using P = WoodenRails;
        using engine::field;
        return std::tuple_cat(
            GamePlatform::fields(),
            std::tuple{field("boards", &P::boards), field("maxWoods", &P::maxWoods), field("minWoods", &P::minWoods),
                       field("woodsInterval", &P::woodsInterval), field("gem", &P::gem),
                       field("GemIntervalMin", &P::gemIntervalMin), field("GemIntervalMax", &P::gemIntervalMax),
                       field("gemRange", &P::gemRange), field("gemOffset", &P::gemOffset), field("joint", &P::joint)});
    }

    // A fresh build routine; it writes endXOffset and raises endZOffset before it ends.
    engine::Routine generate() override;
};

}  // namespace game
