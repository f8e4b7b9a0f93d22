#pragma once

#include "tools/synth/clip.h"

// Gentle peak control for the music: the few loudest strokes are turned down so that every
// track sits at the same loudness under the same peak ceiling.
namespace synth {

// Turn down whatever exceeds `threshold` (linear) with a smooth, channel-linked gain that
// falls ahead of each peak and recovers over about a tenth of a second. With `loop`, the gain
// wraps round the loop point so that the seam stays seamless.
void limitPeaks(Clip& clip, double threshold, bool loop);

}  // namespace synth
