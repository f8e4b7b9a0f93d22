#pragma once

#include "tools/synth/clip.h"
#include "tools/synth/composer.h"

// Plays a composed track through the instruments, the mix and the room into a stereo clip.
namespace synth {

// Compose and render a track. A looping track is exactly its bars long and its tails wrap round
// to the start; any other track gets a few seconds of tail after its last chord.
Clip renderTrack(const TrackStyle& style);

}  // namespace synth
