#pragma once

#include <vector>

#include "tools/synth/composer.h"

// The game's music: the looping menu track and the game tracks that play one after another.
namespace synth {

// The main menu track; it loops.
TrackStyle menuTrack();
// The game tracks, in the order of their file numbers (music_game_1, music_game_2, ...).
std::vector<TrackStyle> gameTracks();

}  // namespace synth
