#pragma once
// The layers the game's code names (content/project.json names every layer). The ball's layer is
// how gems tell the ball from other bodies, and what the floating origin and the probes leave out.
namespace game {

inline constexpr int kBallLayer = 16;

}  // namespace game
