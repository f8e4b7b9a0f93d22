#pragma once
// A BallTrack as bytes: positions in millimetres, each step as the change from the step before
// (zigzag varints), so that a rolling ball costs about five bytes a step. The millimetres are
// counted from the track's start, so the rounding never adds up along the track.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/core/ball_track.h"

namespace game {

inline constexpr float kTrackUnitsPerMetre = 1000.0f;

std::vector<std::uint8_t> encodeBallTrack(const BallTrack& track);
// The track, or nullopt when the bytes do not hold one.
std::optional<BallTrack> decodeBallTrack(std::span<const std::uint8_t> bytes);

}  // namespace game
