#pragma once
// ConveyorRoad: a chain of conveyor belts laid end to end, each turned by random angles within
// set bounds and shifted a little sideways, its height steered towards a band; gems ride on some
// belts. One belt per physics step; the exit offsets come from the point after the last belt.
#include <cstdint>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/course/game_platform.h"
#include "game/objects/conveyor.h"

namespace game {

class ConveyorRoad : public GamePlatform {
public:
    engine::Ref<Conveyor> conveyor;        // the belt to clone (template)
    std::int32_t maxLength = 14;           // upper bound of the drawn count (inclusive)
    std::int32_t minLength = 4;
    float minHeight = 0.0f;                // lowest world height wanted for a belt's wheel1
    float maxHeight = 3.0f;                // highest
    float xRange = 1.0f;                   // half-width of the sideways shift between belts
    glm::vec3 angleRange{0.0f};            // half-widths of each belt's turn about x, y, z, degrees
    engine::Ref<engine::GameObject> gem;   // gem template; empty: no gems
    std::int32_t gemIntervalMin = 3;
    std::int32_t gemIntervalMax = 8;
    glm::vec3 gemRange{1.0f, 0.0f, 4.0f};  // half-widths of a gem's scatter, in the belt's frame
    glm::vec3 gemOffset{0.0f, 1.0f, 2.5f}; // a gem's place in the belt's frame
    float conveyorLength = 5.0f;           // from a belt's origin to the next belt, along the belt

    static constexpr auto fields() {
        using engine::field;
        using C = ConveyorRoad;
        return std::tuple_cat(
            GamePlatform::fields(),
            std::tuple{field("conveyor", &C::conveyor), field("maxLength", &C::maxLength),
                       field("minLength", &C::minLength), field("minHeight", &C::minHeight),
                       field("maxHeight", &C::maxHeight), field("xRange", &C::xRange),
                       field("angleRange", &C::angleRange), field("gem", &C::gem),
                       field("GemIntervalMin", &C::gemIntervalMin), field("GemIntervalMax", &C::gemIntervalMax),
                       field("gemRange", &C::gemRange), field("gemOffset", &C::gemOffset),
                       field("conveyorLength", &C::conveyorLength)});
    }

    engine::Routine generate() override;

private:
    // Turns a freshly placed belt about the world x axis through its origin while its wheel1
    // lies outside [minHeight, maxHeight]: at most once down and once up.
    void correctHeight(engine::GameObject& belt) const;
};

}  // namespace game
