#pragma once
// GamePlatform: the segment contract. Every segment template's root carries one (or a generator
// derived from it): the entry and exit offsets the sequencer moves its cursor by, and the build
// routine the sequencer advances one step per physics step.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace game {

class GamePlatform : public engine::Behaviour {
public:
    float startZOffset = 5.0f;  // gap along z from the previous exit to this segment's origin
    float endZOffset = 1.0f;    // from this segment's origin to its exit along z
    float startXOffset = 0.0f;  // sideways shift of the origin from the previous exit
    float endXOffset = 0.0f;    // sideways distance from the origin to the exit
    float startXRandom = 0.0f;  // half-width of the jitter added to startXOffset on placement
    float endXRandom = 0.0f;    // half-width of the jitter added to endXOffset on leaving

    static constexpr auto fields() {
        using engine::field;
        using P = GamePlatform;
        return std::tuple{field("startZOffset", &P::startZOffset), field("endZOffset", &P::endZOffset),
                          field("startXOffset", &P::startXOffset), field("endXOffset", &P::endXOffset),
                          field("startXRandom", &P::startXRandom), field("endXRandom", &P::endXRandom)};
    }

    // The segment's build routine. A fixed segment does nothing: one yield, then it ends.
    virtual engine::Routine generate();
};

}  // namespace game
