#pragma once
// PipesPlatform: the pipes segment, a bundle of parallel pipes running along +z that weave as
// each pipe goes straight or jogs sideways row by row. One pipe of one row per physics step; the
// exit lines up with one of the pipes.
#include <tuple>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/course/game_platform.h"

namespace game {

class PipesPlatform : public GamePlatform {
public:
    engine::Ref<engine::GameObject> pipe;      // straight piece, one unit along its own +z
    engine::Ref<engine::GameObject> pipeTurn;  // quarter turn, +z in to +x out within half a unit
    engine::Ref<engine::GameObject> pipeEnd;   // end cap, closing a pipe at its start
    int maxPipeNum = 6;                        // most pipes (inclusive)
    int minPipeNum = 3;                        // fewest pipes
    int maxLength = 14;                        // most rows (inclusive)
    int minLength = 4;                         // fewest rows
    engine::Ref<engine::GameObject> gem;       // gem template
    int gemIntervalMin = 5;                    // fewest pieces between gems
    int gemIntervalMax = 10;                   // most pieces between gems (inclusive)

    int gemCounter = 0;                        // pieces still to place before the next gem
    engine::Ref<engine::GameObject> tmpPipe;  // the piece placed last

    static constexpr auto fields() {
        using P = PipesPlatform;
        using engine::field;
        return std::tuple_cat(
            GamePlatform::fields(),
            std::tuple{field("pipe", &P::pipe), field("pipeTurn", &P::pipeTurn), field("pipeEnd", &P::pipeEnd),
                       field("maxPipeNum", &P::maxPipeNum), field("minPipeNum", &P::minPipeNum),
                       field("maxLength", &P::maxLength), field("minLength", &P::minLength), field("gem", &P::gem),
                       field("GemIntervalMin", &P::gemIntervalMin), field("GemIntervalMax", &P::gemIntervalMax)});
    }

    // A fresh build routine; it writes endXOffset and raises endZOffset before it ends.
    engine::Routine generate() override;
    // The gem countdown, after every piece: a gem one unit above tmpPipe when it runs out.
    void addGem();
};

}  // namespace game
