#pragma once

#include "tools/synth/clip.h"

// The ball rolling over each kind of surface: mono loops that run into themselves without a
// seam. The game plays them faster and louder as the ball speeds up.
namespace synth {

// Rolling over grass and plain tiles: a soft, airy rustle with the swish of each turn.
Clip renderRollGrass();
// Rolling over wooden boards: a hollow rumble with the knock of each board joint.
Clip renderRollWood();
// Rolling along metal: a rumble that rings with the metal's inharmonic modes.
Clip renderRollMetal();
// Rolling over paper: a dry crinkle of many small snaps.
Clip renderRollPaper();

}  // namespace synth
