#pragma once
// MineRoads: a road of square-cut pieces along +z that now and then steps aside with a pair of
// quarter turns and up to two sideways pieces between them. Every piece carries a small square
// grid of mines, each jittered from its grid point; gems hover above pieces at intervals. One
// piece per physics step; the exit offsets come from the far end of the end piece.
#include <cstdint>
#include <optional>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/course/game_platform.h"
#include "game/course/piece_placer.h"

namespace game {

class MineRoads : public GamePlatform {
public:
    static constexpr int kRoadSize = 4;       // length of a straight piece
    static constexpr int kRoadSizeHalf = 2;  // from a straight piece's origin to its centre
    static constexpr int kRoadTurnSize = 3;  // how far a turn reaches ahead and to the side

    engine::Ref<engine::GameObject> road;       // straight piece, kRoadSize along its own +z
    engine::Ref<engine::GameObject> roadLeft;   // quarter turn towards -x
    engine::Ref<engine::GameObject> roadRight;  // quarter turn towards +x
    engine::Ref<engine::GameObject> roadStart;
    engine::Ref<engine::GameObject> roadEnd;
    engine::Ref<engine::GameObject> mine;
    std::int32_t maxLength = 14;  // most road units, start and end included (inclusive)
    std::int32_t minLength = 4;
    std::int32_t mineGrid = 2;    // mines per side of each piece's grid (0, or 2 and more)
    std::int32_t mineRange = 1;   // the grid spans mineRange * mineGrid units per axis
    float mineRandom = 1.0f;      // half-width of each mine's jitter along x and z
    engine::Ref<engine::GameObject> gem;
    std::int32_t gemIntervalMin = 2;
    std::int32_t gemIntervalMax = 4;
    float gemRange = 2.0f;        // half-width of a gem's scatter along x and z
    float gemHeightMin = 1.0f;
    float gemHeightMax = 3.0f;

    float mineGridScale = 0.0f;   // spacing of the mine grid, worked out per segment
    std::int32_t gemCounter = 0;  // pieces still to come before the next gem
    std::int32_t x = 0;           // grid indices while instantiateMinesAndGems runs
    std::int32_t y = 0;
    engine::Ref<engine::GameObject> tmpObj;  // the object cloned last

    static constexpr auto fields() {
        using engine::field;
        using M = MineRoads;
        return std::tuple_cat(
            GamePlatform::fields(),
            std::tuple{field("road", &M::road), field("roadLeft", &M::roadLeft), field("roadRight", &M::roadRight),
                       field("roadStart", &M::roadStart), field("roadEnd", &M::roadEnd), field("mine", &M::mine),
                       field("maxLength", &M::maxLength), field("minLength", &M::minLength),
                       field("mineGrid", &M::mineGrid), field("mineRange", &M::mineRange),
                       field("mineRandom", &M::mineRandom), field("gem", &M::gem),
                       field("GemIntervalMin", &M::gemIntervalMin), field("GemIntervalMax", &M::gemIntervalMax),
                       field("gemRange", &M::gemRange), field("gemHeightMin", &M::gemHeightMin),
                       field("gemHeightMax", &M::gemHeightMax)});
    }

    engine::Routine generate() override;

    // Places one piece's mine grid centred on `pos` (build coordinates) and counts down to the
    // next gem once.
    void instantiateMinesAndGems(const glm::vec3& pos);

private:
    // Where the running build places its pieces. Kept here, not in the routine, so that a routine
    // abandoned with its segment (a retry) leaves nothing behind that points at the segment.
    std::optional<PiecePlacer> placer_;
    void placePiece(const engine::Ref<engine::GameObject>& piece, const glm::vec3& at, float turnDegrees = 0.0f);
};

}  // namespace game
