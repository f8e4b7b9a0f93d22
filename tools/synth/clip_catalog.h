#pragma once

#include <string>
#include <vector>

#include "tools/synth/clip.h"

// Every clip the game loads, by file name, and how each is rendered and finished.
namespace synth {

// What a clip is for; it decides its channels, its edges and the bounds its length must keep.
enum class ClipKind {
    Effect,         // mono, short, starts and ends in silence
    LoopingEffect,  // mono, its end runs seamlessly into its start
    Music,          // stereo, a track that plays once
    LoopingMusic,   // stereo, a track that loops
};

// A clip of the catalog.
struct ClipInfo {
    std::string name;  // file name without its extension in the audio folder
    ClipKind kind;
    double levelDbfs;  // effects: where the peak is set; music: where the RMS level is set
};

// Every track is mastered to this RMS level (at full volume), so that all play equally loud.
inline constexpr double kMusicRmsDbfs = -18.0;

// All clips, effects first.
const std::vector<ClipInfo>& clipCatalog();

// True for the kinds that loop.
bool isLooping(ClipKind kind);
// Channels written for a kind: 1 for effects, 2 for music.
int channelsOf(ClipKind kind);
// The file a kind is written as: ".wav" for effects (loaded whole), ".ogg" for music (streamed).
const char* fileExtensionOf(ClipKind kind);

// Render and finish one clip of the catalog: no offset, edges faded unless it loops, peak set.
// Throws std::invalid_argument for a name not in the catalog and std::runtime_error for a
// rendering that is not finite.
Clip renderClip(const std::string& name);

}  // namespace synth
