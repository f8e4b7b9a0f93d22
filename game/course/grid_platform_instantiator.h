#pragma once
// PlatformInstantiator: the grid segment, a field of floating tiles laid row by row along +z with
// a wandering row centre, gems every few tiles, optional stairs before and after, and tilts.
// One tile per physics step; the exit offsets come from the last row.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/course/game_platform.h"
#include "game/course/grid_field_codecs.h"

namespace game {

class PlatformInstantiator : public GamePlatform {
public:
    // Rise of one stair piece.
    static constexpr float kStairHeight = 1.0f;
    // Length of one stair piece along z.
    static constexpr float kStairLength = 3.0f;

    engine::Ref<engine::GameObject> source;  // one tile (template)
    int maxZNumber = 10;                     // most rows
    int minZNumber = 1;                      // fewest rows
    int maxXNumber = 5;                      // most tiles in a row
    int minXNumber = 1;                      // fewest tiles in a row
    float yPos = 0.0f;                       // height of the first row
    float yOffset = 0.0f;                    // height change from row to row
    float yRange = 0.0f;                     // half-width of a random height change per row
    float maxZInterval = 2.0f;               // largest distance between rows
    float minZInterval = 2.0f;               // smallest distance between rows
    float maxXInterval = 4.0f;               // largest sideways gap between neighbours
    float minXInterval = 2.0f;               // smallest sideways gap between neighbours
    float xRange = 0.0f;                     // half-width of the row centre's jitter
    glm::ivec3 rotationRange{0, 0, 0};       // largest random tilt per axis, in steps
    float rotationScale = 1.0f;              // degrees per tilt step
    engine::Ref<engine::GameObject> gem;     // gem template; empty: no gems
    int gemIntervalMin = 3;                  // fewest tiles between gems
    int gemIntervalMax = 8;                  // most tiles between gems
    glm::vec3 gemRange{1.0f, 0.0f, 1.0f};    // half-widths of a gem's jitter
    glm::vec3 gemOffset{0.0f, 1.0f, 0.0f};   // gem position relative to its tile
    bool useStairPre = false;                // stairs up before the field
    bool useStairPost = false;               // stairs down after the field
    engine::Ref<engine::GameObject> stair;   // one stair piece (template)
    float stairPreY = 1.0f;                  // total rise of the stairs before
    float stairPostY = -1.0f;                // total rise of the stairs after (negative: a drop)

    static constexpr auto fields() {
        using P = PlatformInstantiator;
        return std::tuple_cat(
            GamePlatform::fields(),
            std::tuple{engine::field("source", &P::source), engine::field("maxZNumber", &P::maxZNumber).range(1, 1000),
                       engine::field("minZNumber", &P::minZNumber).range(1, 1000).notAbove("maxZNumber"), engine::field("maxXNumber", &P::maxXNumber).range(1, 100),
                       engine::field("minXNumber", &P::minXNumber).range(1, 100).notAbove("maxXNumber"), engine::field("yPos", &P::yPos),
                       engine::field("yOffset", &P::yOffset), engine::field("yRange", &P::yRange).atLeast(0),
                       engine::field("maxZInterval", &P::maxZInterval).range(0, 1000), engine::field("minZInterval", &P::minZInterval).range(0, 1000).notAbove("maxZInterval"),
                       engine::field("maxXInterval", &P::maxXInterval).range(0, 1000), engine::field("minXInterval", &P::minXInterval).range(0, 1000).notAbove("maxXInterval"),
                       engine::field("xRange", &P::xRange).atLeast(0), engine::field("rotationRange", &P::rotationRange).range(0, 360),
                       engine::field("rotationScale", &P::rotationScale), engine::field("gem", &P::gem),
                       engine::field("GemIntervalMin", &P::gemIntervalMin).range(1, 10000).notAbove("GemIntervalMax"),
                       engine::field("GemIntervalMax", &P::gemIntervalMax).range(1, 10000), engine::field("gemRange", &P::gemRange),
                       engine::field("gemOffset", &P::gemOffset), engine::field("useStairPre", &P::useStairPre),
                       engine::field("useStairPost", &P::useStairPost), engine::field("stair", &P::stair),
                       engine::field("stairPreY", &P::stairPreY), engine::field("stairPostY", &P::stairPostY)});
    }

    // A fresh build routine for this segment; it writes endXOffset and endZOffset before it ends.
    engine::Routine generate() override;
};

}  // namespace game
