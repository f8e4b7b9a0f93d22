#pragma once
// The run's difficulty as the course pieces draw from it: the hazards' speeds and the gems' spacing.
namespace engine {
class Engine;
}

namespace game {

// The run's difficulty at the moment of a draw; the start difficulty when no game manager lives.
float currentDifficulty(engine::Engine& engine);

// Pieces from one gem to the next, `min` to `max` both included, drawn shorter as the run gets
// harder (every generator and the columns count their gems so).
int drawGemInterval(int min, int max, float difficulty);

}  // namespace game
